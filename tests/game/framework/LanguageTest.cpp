/*
 * Runs the language manager, its picker and the texts it translates against a small table written
 * to a temporary content folder. A test builds the picker and some texts, steps a frame so they
 * register and take the stored language, then changes the language by a tap or a direct call and
 * reads back the labels, the "LAN" preference and the look of the buttons. Fixtures derived from
 * the main one replace just the table, to cover a missing, broken, overflowing or wrongly shaped
 * file. The last test stands apart and checks the game's own table for gaps.
 */
#include "game/framework/LanguageManager.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/json/Tree.h"
#include "engine/scene/ContentRoot.h"
#include "engine/ui/RichText.h"
#include "game/ads/AdManager.h"
#include "game/framework/LanguageChild.h"
#include "FrameworkFixture.h"

namespace {

namespace fs = std::filesystem;

// The second key has no text but the English one, which is what the tests use to see a key shown
// in place of a missing translation.
constexpr const char* kTable = R"({
  "hello": {"EN": "Hello", "PO": "Olá", "HI": "नमस्ते", "SP": "Hola"},
  "only_en": {"EN": "Only English"}
})";

// A content folder of the test's own, holding the given language table
// (nullopt: no table at all).
class LanguageTest : public framework_test::FrameworkFixture {
protected:
    // SetUp() calls this on the finished object, so a derived fixture's override decides what is
    // written.
    virtual std::optional<std::string> table() const { return kTable; }

    fs::path contentDir() const override { return content_; }

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "sr-lang-XXXXXX").string();
        // mkdtemp replaces the six X characters in the string itself, so the string is the real
        // path only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        content_ = pattern;
        if (auto t = table()) {
            fs::create_directories(content_ / "resources" / "Languages");
            std::ofstream(content_ / "resources" / "Languages" / "EN.json") << *t;
        }
        // The folder must be chosen and filled by now, because contentDir() gives it to the base
        // fixture.
        FrameworkFixture::SetUp();
        auto sprite = [](const char* name) {
            auto s = std::make_shared<engine::SpriteData>();
            s->name = name;
            return engine::Sprite(s);
        };
        // Two separate sprites, so that expectSelected() can tell a selected button from a normal
        // one by comparing them.
        selected_ = sprite("selected");
        normal_ = sprite("normal");
    }
    void TearDown() override {
        // The base goes first, so the folder is removed after the game side has been shut down.
        // The error code keeps a failed removal from throwing.
        FrameworkFixture::TearDown();
        std::error_code ec;
        fs::remove_all(content_, ec);
    }

    // The picker: Canvas/Picker with its buttons EN, PO, HI, SP under
    // Canvas/Picker/Buttons, each with a label.
    KORM::LanguageManager& makePicker() {
        auto& canvas = makeCanvas();
        auto& picker = makeRect(canvas, "Picker", {}, {1080, 1920});
        // The picker is inactive until its button parent and both sprites are set, so the manager
        // doesn't wake half wired.
        picker.setActive(false);
        auto& buttons = makeRect(picker, "Buttons", {}, {1080, 1200});
        const char* names[] = {"EN", "PO", "HI", "SP"};
        for (int i = 0; i < 4; ++i) {
            // The buttons sit at heights 450, 150, -150 and -450. Their order is the stored
            // number: EN is 0, PO 1, HI 2 and SP 3.
            auto& b = makeButton(buttons, names[i], {0, 450.0f - 300.0f * i});
            makeText(b.gameObject(), "Label", names[i]);
        }
        auto& manager = picker.addComponent<KORM::LanguageManager>();
        manager._languageBtnManager.reset(&buttons);
        manager._selectedLan = selected_;
        manager._normalLan = normal_;
        picker.setActive(true);
        return manager;
    }

    // The key is set while the object is inactive, so it is in place when LanguageChild wakes.
    // "scene text" marks a label that no translation has touched.
    engine::Text& makeTranslated(const std::string& name, const std::string& key) {
        auto& holder = engine::GameObject::create(name);
        holder.setActive(false);
        auto& text = holder.addComponent<engine::Text>();
        text.setText("scene text");
        holder.addComponent<LanguageChild>()._key = key;
        holder.setActive(true);
        return text;
    }

    engine::Button& button(const char* name) {
        return *find(std::string("Canvas/Picker/Buttons/") + name)->getComponent<engine::Button>();
    }

    // The index counts the buttons from 0. Passing -1 matches none, so it expects all four to look
    // unselected.
    void expectSelected(int index) {
        const char* names[] = {"EN", "PO", "HI", "SP"};
        for (int i = 0; i < 4; ++i) {
            auto& b = button(names[i]);
            const bool sel = i == index;
            EXPECT_EQ(b.getComponent<engine::Image>()->sprite(), sel ? selected_ : normal_) << names[i];
            // The argument true takes in inactive objects, which is needed when the picker has
            // already closed.
            auto colour = b.getComponentInChildren<engine::Text>(true)->color();
            EXPECT_EQ(colour, sel ? (engine::Color{1, 1, 1, 1}) : (engine::Color{0, 0, 0, 1})) << names[i];
        }
    }

    fs::path content_;
    engine::Sprite selected_, normal_;
};

// The fallback of -1 tells a missing preference from a stored 0, which is English.
TEST_F(LanguageTest, FreshInstallLeavesThePickerUpInEnglishAndStoresIt) {
    EXPECT_FALSE(prefs().hasKey("LAN"));
    makePicker();
    auto& hello = makeTranslated("Hello", "hello");
    step();
    EXPECT_TRUE(find("Canvas/Picker")->activeSelf());
    EXPECT_EQ(hello.text(), "Hello");
    EXPECT_EQ(prefs().getInt("LAN", -1), 0);
    expectSelected(0);
}

// The stored 3 stands for SP, hence "Hola". The log line is the sign that the banner was asked
// for, so the ad manager has to exist before the picker starts.
TEST_F(LanguageTest, ALaterLaunchClosesThePickerAndAsksForTheBanner) {
    prefs().setInt("LAN", 3);
    engine::GameObject::create("Ads").addComponent<KORM::AdManager>();
    makePicker();
    auto& hello = makeTranslated("Hello", "hello");
    step();
    EXPECT_FALSE(find("Canvas/Picker")->activeSelf());
    EXPECT_TRUE(logContains("log check !Common.ads_banner_show"));
    EXPECT_EQ(hello.text(), "Hola");
    // Closed, the manager keeps answering.
    EXPECT_EQ(KORM::LanguageManager::Instance()->Translator("hello"), "Hola");
}

// The same later launch with no ad manager in the scene: no banner line is logged, but the text
// and the button still follow the stored 1, which is PO.
TEST_F(LanguageTest, WithoutAnAdManagerClosingSkipsTheBannerAndStillAppliesTheLanguage) {
    prefs().setInt("LAN", 1);
    makePicker();
    auto& hello = makeTranslated("Hello", "hello");
    step();
    EXPECT_FALSE(find("Canvas/Picker")->activeSelf());
    EXPECT_FALSE(logContains("log check !Common.ads_banner_show"));
    EXPECT_EQ(hello.text(), "Olá");
    expectSelected(1);
}

TEST_F(LanguageTest, TappingALanguageStoresItAndRelabelsEveryText) {
    makePicker();
    auto& hello = makeTranslated("Hello", "hello");
    auto& only = makeTranslated("Only", "only_en");
    auto& unknown = makeTranslated("Unknown", "no_such_key");
    step();
    EXPECT_EQ(only.text(), "Only English");
    EXPECT_EQ(unknown.text(), "no_such_key");

    // The third button stores 2. A key that the table doesn't know, or that has no text in the
    // chosen language, is shown as it is; the earlier English text doesn't stay.
    tap("Canvas/Picker/Buttons/HI");
    EXPECT_EQ(prefs().getInt("LAN", -1), 2);
    EXPECT_EQ(hello.text(), "नमस्ते");
    EXPECT_EQ(only.text(), "only_en");  // no HI text for it: the key
    expectSelected(2);

    tap("Canvas/Picker/Buttons/PO");
    EXPECT_EQ(hello.text(), "Olá");
    EXPECT_EQ(only.text(), "only_en");
}

// For the value 7 the text falls back to its key, while the preference keeps the 0 stored at
// start-up, so the bad value doesn't reach the next launch.
TEST_F(LanguageTest, ALanguageOutsideTheFourNotifiesStoresNothingAndSelectsNoButton) {
    auto& manager = makePicker();
    auto& hello = makeTranslated("Hello", "hello");
    step();
    manager.ChangeLanguage(static_cast<LanguageName>(7));
    EXPECT_EQ(hello.text(), "hello");
    EXPECT_EQ(prefs().getInt("LAN", -1), 0);
    expectSelected(-1);
}

// The first change calls la, which removes lb and adds lateL, yet the change still works through
// the listeners it began with: a and b are 1, late is 0. The second change begins without lb and
// with lateL, so b stays 1 and late becomes 1.
TEST_F(LanguageTest, ListenersThatAddOrRemoveListenersDoNotBreakTheChange) {
    auto& manager = makePicker();
    step();
    int a = 0, b = 0, late = 0;
    KORM::LanguageManager::Listener lb = [&](const std::any&) { ++b; };
    KORM::LanguageManager::Listener lateL = [&](const std::any&) { ++late; };
    KORM::LanguageManager::Listener la = [&](const std::any&) {
        ++a;
        manager.RemoveListener(lb);
        manager.AddListener(lateL);
    };
    manager.AddListener(la);
    manager.AddListener(lb);
    manager.ChangeLanguage(LanguageName::SP);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);  // it was in the list when the change began
    EXPECT_EQ(late, 0);
    manager.ChangeLanguage(LanguageName::EN);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(late, 1);
}

TEST_F(LanguageTest, DestroyedTextsUnregister) {
    auto& manager = makePicker();
    auto& hello = makeTranslated("Hello", "hello");
    step();
    // The count is taken after the text has registered, so the drop of one below is its own entry.
    const auto before = manager._observerLanguage.size();
    engine::destroy(&hello.gameObject());
    step();
    EXPECT_EQ(manager._observerLanguage.size(), before - 1);
    // This change walks the remaining observers; an entry left behind would lead to the destroyed
    // text.
    manager.ChangeLanguage(LanguageName::HI);  // nothing dangles
}

// A text made first keeps its scene text, and goes on doing so after the manager appears, because
// registering doesn't translate it. Enabling it again gives "Hello", and the next change gives
// "Hola".
TEST_F(LanguageTest, TextsCreatedBeforeTheManagerWaitForIt) {
    auto& hello = makeTranslated("Hello", "hello");
    EXPECT_EQ(hello.text(), "scene text");
    step(2);
    EXPECT_EQ(hello.text(), "scene text");
    EXPECT_TRUE(logContains("==> Singleton doesnt exist!!! <=="));
    // Registered once the manager exists, translated when enabled again or
    // at the next change.
    auto& manager = makePicker();
    step(2);
    EXPECT_EQ(hello.text(), "scene text");
    hello.gameObject().setActive(false);
    hello.gameObject().setActive(true);
    EXPECT_EQ(hello.text(), "Hello");
    manager.ChangeLanguage(LanguageName::SP);
    EXPECT_EQ(hello.text(), "Hola");
}

// A text takes the plain text of its own object; a rich text only when it
// sits beside a plain one, or when the scene sets it.
TEST_F(LanguageTest, ATextFindsARichTextOnlyBesideAPlainOneOrWhenTheSceneSetsIt) {
    makePicker();
    step();
    struct Case {
        const char* name;
        bool plain, rich, richSetInScene;
        const char *plainShows, *richShows;
    };
    // A null expectation means that the row has no component of that kind. "RichOnly" keeps its
    // scene text because nothing sits beside it and nothing was assigned.
    const Case cases[] = {
        {"PlainOnly", true, false, false, "Olá", nullptr},
        {"Both", true, true, false, "Olá", "Olá"},
        {"RichOnly", false, true, false, nullptr, "scene text"},
        {"RichSetInScene", false, true, true, nullptr, "Olá"},
    };
    std::vector<std::pair<engine::Text*, engine::RichText*>> made;
    for (const auto& c : cases) {
        auto& holder = engine::GameObject::create(c.name);
        holder.setActive(false);
        engine::Text* plain = c.plain ? &holder.addComponent<engine::Text>() : nullptr;
        engine::RichText* rich = c.rich ? &holder.addComponent<engine::RichText>() : nullptr;
        // Both pointers need the same type for the braced list, so the rich text is passed as the
        // Text it derives from.
        for (engine::Text* t : {plain, static_cast<engine::Text*>(rich)})
            if (t) t->setText("scene text");
        auto& child = holder.addComponent<LanguageChild>();
        child._key = "hello";
        // Assigned before activation, as a scene would have it when the component wakes.
        if (c.richSetInScene) child._textMesh.reset(rich);
        holder.setActive(true);
        // A pair is stored even when one half is null, so made[i] stays in line with cases[i] in
        // the checks below.
        made.emplace_back(plain, rich);
    }
    step();
    KORM::LanguageManager::Instance()->ChangeLanguage(LanguageName::PO);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        if (made[i].first) {
            EXPECT_EQ(made[i].first->text(), cases[i].plainShows);
        }
        if (made[i].second) {
            EXPECT_EQ(made[i].second->text(), cases[i].richShows);
        }
    }
}

class MissingLanguageTable : public LanguageTest {
protected:
    std::optional<std::string> table() const override { return std::nullopt; }
};

// Without a table the texts show their keys, but the buttons are still wired and the tap on SP
// stores 3.
TEST_F(MissingLanguageTable, TextsShowTheirKeysAndThePickerStillWorks) {
    makePicker();
    auto& hello = makeTranslated("Hello", "hello");
    step();
    EXPECT_TRUE(logContains("Languages/EN not found"));
    EXPECT_EQ(hello.text(), "hello");
    tap("Canvas/Picker/Buttons/SP");
    EXPECT_EQ(prefs().getInt("LAN", -1), 3);
}

class MalformedLanguageTable : public LanguageTest {
protected:
    // The text breaks off with both objects still open.
    std::optional<std::string> table() const override { return R"({"hello": {"EN": "Hello")"; }
};

// The entry read before the break isn't kept, so "hello" shows as its key. The count of one means
// that the texts don't repeat the error.
TEST_F(MalformedLanguageTable, OneClearErrorAnEmptyTableAndWiredButtons) {
    makePicker();
    auto& hello = makeTranslated("Hello", "hello");
    step();
    EXPECT_EQ(engine::log::count("[3rdLib]==> Language table Languages/EN is malformed"), 1u);
    EXPECT_EQ(hello.text(), "hello");
    tap("Canvas/Picker/Buttons/PO");
    EXPECT_EQ(prefs().getInt("LAN", -1), 1);
    expectSelected(1);
}

// A number past the double range used to escape the parser and end start-up.
class OverflowingLanguageTable : public LanguageTest {
protected:
    // The largest double is about 1.8e308, so 1e309 is well-formed JSON that has no finite value.
    std::optional<std::string> table() const override { return R"({"hello": {"EN": "Hello", "VI": 1e309}})"; }
};

// One bad number rejects the whole table, including the good English text beside it. The bracket
// at the end of the searched message is where the reason begins.
TEST_F(OverflowingLanguageTable, IsMalformedNamingTheTableAndTheGameStarts) {
    makePicker();
    auto& hello = makeTranslated("Hello", "hello");
    step();
    EXPECT_EQ(engine::log::count("[3rdLib]==> Language table Languages/EN is malformed ("), 1u);
    EXPECT_TRUE(engine::log::contains("number overflow"));
    EXPECT_EQ(hello.text(), "hello");
}

class WrongShapeLanguageTable : public LanguageTest {
protected:
    // This is valid JSON, so the parser accepts it and the check on the root's type has to refuse
    // it.
    std::optional<std::string> table() const override { return R"(["hello", "world"])"; }
};

TEST_F(WrongShapeLanguageTable, ARootThatIsNotAnObjectIsMalformedToo) {
    makePicker();
    step();
    EXPECT_EQ(engine::log::count("is malformed (the root is not an object)"), 1u);
    EXPECT_TRUE(KORM::LanguageManager::Instance()->_languageDict.empty());
}

// The game's own table: every key has a text in each of the four languages.
TEST(LanguageContent, EveryKeyIsTranslatedIntoAllFourLanguages) {
    engine::scene::setContentRoot(fs::path(SR_SOURCE_DIR) / "content");
    auto text = engine::scene::loadTextResource("Languages/EN");
    ASSERT_TRUE(text.has_value());
    auto root = engine::parseOrdered(*text);
    ASSERT_TRUE(root.is_object());
    // The loop below sees just the keys that are present, so a key dropped from the file would go
    // unnoticed without this list.
    for (const char* key : {"rate_title", "rate_message", "rate_submit", "rate_no_thanks", "loading",
                            "language_title", "language_ok"})
        EXPECT_TRUE(root.contains(key)) << key;
    for (auto& [key, entry] : root.items()) {
        ASSERT_TRUE(entry.is_object()) << key;
        for (const char* code : {"EN", "PO", "HI", "SP"}) {
            // Stops before the next line reads as a string something that is missing or of another
            // type.
            ASSERT_TRUE(entry.contains(code) && entry[code].is_string()) << key << " " << code;
            EXPECT_FALSE(entry[code].get<std::string>().empty()) << key << " " << code;
        }
    }
}

}  // namespace
