// The more-games popup of the shipped "Gameplay" scene, opened from the
// settings panel: cards built once, icons waited for per card, the close
// button inert while the window opens, install links opened only when they
// are web or store links.
#include <gtest/gtest.h>

#include "ScreensFixture.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/platform/ImageDownloader.h"
#include "engine/platform/PlatformServices.h"
#include "engine/ui/Image.h"
#include "game/ads/Advertisements.h"
#include "game/screens/MoreGamesCard.h"

namespace screens_test {
namespace {

using Utilities::Common;

// Each pixel takes four bytes, all set to 200. The cast comes first so that the whole product is
// worked out in std::size_t rather than int.
engine::Sprite iconOf(int w, int h) {
    auto pixels = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(w) * h * 4, 200);
    return engine::makeSprite(engine::DownloadedImage{w, h, pixels}, "icon");
}

// Joins the JSON by hand with no escaping, so a title or link must not hold a quote or a
// backslash. Every game gets the same icon link and content; an empty vector gives
// {"moreGameList":[]}.
std::string listOf(const std::vector<std::pair<std::string, std::string>>& games) {
    std::string out = R"({"moreGameList":[)";
    for (std::size_t i = 0; i < games.size(); ++i) {
        // The comma goes before each entry but the first, which leaves no trailing comma to break
        // the JSON.
        if (i) out += ",";
        out += R"({"iconLink":"https://games.example.invalid/icon.png","gameTitle":")" + games[i].first +
               R"(","gameContent":"A calm puzzle","gameLink":")" + games[i].second + R"("})";
    }
    return out + "]}";
}

class MoreGamesPopupTest : public GameplayFixture {
protected:
    // The icons and the flag are statics that outlast a test, so they are cleared before the base
    // fixture starts and again after it has ended.
    void SetUp() override {
        reset();
        GameplayFixture::SetUp();
    }
    void TearDown() override {
        GameplayFixture::TearDown();
        reset();
    }
    static void reset() {
        Advertisements::moreGamesInit = false;
        Advertisements::more_games_icons.clear();
    }
    // What the remote read and the icon download leave behind.
    void offer(const std::string& json, int icons) {
        // The text is replaced whole, but icons are appended, so a second call without reset()
        // would keep the earlier ones. The icon count may be lower than the number of games, which
        // leaves later cards waiting.
        Common::more_games_json = json;
        for (int i = 0; i < icons; ++i) Advertisements::more_games_icons.push_back(iconOf(40 + i, 40));
        Advertisements::moreGamesInit = true;
    }
    void openSettings() {
        tap("Main Menu/Top/Settings");
        waitReal(0.4);
    }
    // Returns right after the tap, with the window still opening. Tests that tap inside the popup
    // wait for it themselves.
    void openPopup() {
        openSettings();
        tap("Settings Canvas/Panel/More Games");
    }
    std::size_t cards() { return find(kContent)->childCount(); }
    // Cards count from 1 and the icon vector from 0, so card(2) belongs to more_games_icons[1].
    MoreGamesCard& card(int i) {
        return *find(std::string(kContent) + "/Card " + std::to_string(i))->getComponent<MoreGamesCard>();
    }
    const std::vector<std::string>& opened() { return engine::PlatformServices::find()->urls().opened(); }

    static constexpr const char* kPopup = "More Games Canvas/Popup";
    static constexpr const char* kWindow = "More Games Canvas/Popup/Window";
    static constexpr const char* kClose = "More Games Canvas/Popup/Window/Close";
    static constexpr const char* kContent = "More Games Canvas/Popup/Window/Scroll/Viewport/Content";
};

TEST_F(MoreGamesPopupTest, TheSettingsButtonShowsOnlyOnceEveryIconHasArrived) {
    enter();
    openSettings();
    EXPECT_FALSE(shown("Settings Canvas/Panel/More Games"));
    tap("Settings Canvas/Panel/Close");
    waitReal(0.5);
    // With no games there are no icons to wait for, so the flag alone has to bring the button out.
    // The panel was closed first because the button is looked at again on the next opening.
    offer(listOf({}), 0);
    openSettings();
    EXPECT_TRUE(shown("Settings Canvas/Panel/More Games"));
}

TEST_F(MoreGamesPopupTest, AnEmptyListOpensAnEmptyPopup) {
    offer(listOf({}), 0);
    enter();
    openPopup();
    EXPECT_TRUE(shown(kPopup));
    EXPECT_EQ(cards(), 0u);
}

// Two games with one icon: card 1 can be filled at once, while card 2 must show its texts without
// a picture.
TEST_F(MoreGamesPopupTest, CardsAreBuiltOnceAndEachWaitsForItsOwnIcon) {
    offer(listOf({{"Paper Boats", "https://games.example.invalid/1"}, {"Night Garden", "https://games.example.invalid/2"}}),
          1);
    enter();
    openPopup();
    step();
    ASSERT_EQ(cards(), 2u);
    EXPECT_EQ(text(std::string(kContent) + "/Card 1/Title"), "Paper Boats");
    EXPECT_EQ(text(std::string(kContent) + "/Card 2/Title"), "Night Garden");
    EXPECT_EQ(text(std::string(kContent) + "/Card 1/Content"), "A calm puzzle");
    EXPECT_EQ(card(1).icon->sprite(), Advertisements::more_games_icons[0]);
    EXPECT_NE(card(2).icon->sprite(), Advertisements::more_games_icons[0]);
    // The missing icon lands at index 1 while the popup is open; card 2 has to pick it up within
    // one step, without being reopened.
    Advertisements::more_games_icons.push_back(iconOf(64, 32));
    step();
    EXPECT_EQ(card(2).icon->sprite(), Advertisements::more_games_icons[1]);

    waitReal(0.6);
    tap(kClose);
    EXPECT_FALSE(shown(kPopup));
    // The settings panel is still open beneath the popup, so its button is tapped directly.
    // Building the cards again on this opening would make four of them.
    tap("Settings Canvas/Panel/More Games");
    waitReal(0.6);
    EXPECT_EQ(cards(), 2u);
    EXPECT_EQ(text(std::string(kContent) + "/Card 2/Title"), "Night Garden");
}

TEST_F(MoreGamesPopupTest, TheCloseButtonAnswersOnlyOnceTheWindowHasOpened) {
    offer(listOf({{"Paper Boats", "https://games.example.invalid/1"}}), 1);
    enter();
    openPopup();
    // Read before any further wait, so the window is still near the start of its growth.
    EXPECT_LT(find(kWindow)->transform().localScale().x, 0.5f);
    waitSeconds(0.2);
    // This tap comes 0.2 s into the opening and must be ignored. The next wait brings the total to
    // 0.6 s, when the scale has reached 1 and the same tap works.
    tap(kClose);
    EXPECT_TRUE(shown(kPopup));
    waitSeconds(0.4);
    EXPECT_FLOAT_EQ(find(kWindow)->transform().localScale().x, 1.0f);
    tap(kClose);
    EXPECT_FALSE(shown(kPopup));
    // Reopening takes the listener away and gives it back: one click still closes once.
    tap("Settings Canvas/Panel/More Games");
    waitSeconds(0.6);
    EXPECT_EQ(find(kClose)->getComponent<engine::Button>()->onClick.listenerCount(), 1u);
    tap(kClose);
    EXPECT_FALSE(shown(kPopup));
}

TEST_F(MoreGamesPopupTest, InstallOpensWebAndStoreLinks) {
    offer(listOf({{"Paper Boats", "https://games.example.invalid/paper-boats"},
                  {"Night Garden", "market://details?id=com.example.placeholder"}}),
          2);
    enter();
    openPopup();
    waitReal(0.6);
    tap(std::string(kContent) + "/Card 1/Install");
    tap(std::string(kContent) + "/Card 2/Install");
    EXPECT_EQ(opened(), (std::vector<std::string>{"https://games.example.invalid/paper-boats",
                                                  "market://details?id=com.example.placeholder"}));
}

// A refused link must never reach the platform's list of opened addresses, and the log must quote
// it in full.
TEST_F(MoreGamesPopupTest, InstallRefusesFileAndScriptLinks) {
    offer(listOf({{"Trap", "file:///etc/passwd"}, {"Script", "javascript:alert(1)"}}), 2);
    enter();
    openPopup();
    waitReal(0.6);
    tap(std::string(kContent) + "/Card 1/Install");
    tap(std::string(kContent) + "/Card 2/Install");
    EXPECT_TRUE(opened().empty());
    EXPECT_TRUE(logContains("[MoreGames] link refused: \"file:///etc/passwd\""));
    EXPECT_TRUE(logContains("[MoreGames] link refused: \"javascript:alert(1)\""));
}

// The flag is set although the text is not JSON, so the settings button still leads here. The
// popup has to open empty and close as usual.
TEST_F(MoreGamesPopupTest, AnUnreadableListShowsNoCardsAndTheGameGoesOn) {
    offer("{oops", 0);
    enter();
    openPopup();
    waitReal(0.6);
    EXPECT_TRUE(shown(kPopup));
    EXPECT_EQ(cards(), 0u);
    EXPECT_TRUE(logContains("[MoreGames] the promoted games cannot be read"));
    tap(kClose);
    EXPECT_FALSE(shown(kPopup));
}

}  // namespace
}  // namespace screens_test

namespace screens_test {
namespace {

// The popup on every screen profile in every language: the window in the
// safe area, each card's parts inside the card and apart from each other.
struct LayoutCase {
    const char* device;
    // Written to the "LAN" preference and also used as an index into the codes below, so it must
    // stay within 0 to 3.
    int language;
};
// GoogleTest finds this by argument lookup and prints a case as "phone/2" in its messages instead
// of raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.device << "/" << c.language; }
// Gives names such as "phone_HI". GoogleTest accepts only letters, digits and underscores here,
// and each name must be unique.
std::string layoutCaseName(const ::testing::TestParamInfo<LayoutCase>& info) {
    static const char* const codes[] = {"EN", "PO", "HI", "SP"};
    return std::string(info.param.device) + "_" + codes[info.param.language];
}

class MoreGamesPopupLayout : public MoreGamesPopupTest, public ::testing::WithParamInterface<LayoutCase> {
protected:
    void configure(engine::HarnessOptions& o) override { o.device = GetParam().device; }
    // Half a pixel of slack absorbs rounding: against an outer edge at 100, a right edge at 100.4
    // passes and one at 100.6 fails.
    static bool inside(const engine::Rect& outer, const engine::Rect& r) {
        const float slack = 0.5f;
        return r.xMin() >= outer.xMin() - slack && r.xMax() <= outer.xMax() + slack && r.yMin() >= outer.yMin() - slack &&
               r.yMax() <= outer.yMax() + slack;
    }
    // On screen, in pixels (bottom-left origin), as a finger would find it.
    engine::Rect rectOf(const std::string& path) {
        // Two opposite corners are projected; the minimum and the absolute difference then keep
        // the size positive whichever way the axes run on screen.
        const engine::Rect w = find(path)->transform().worldRect();
        const engine::Vec2 a = engine::Camera::main().worldToScreenPoint(engine::Vec3(w.xMin(), w.yMin(), 0));
        const engine::Vec2 b = engine::Camera::main().worldToScreenPoint(engine::Vec3(w.xMax(), w.yMax(), 0));
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
};

TEST_P(MoreGamesPopupLayout, FitsTheScreenAndKeepsEachCardsPartsApart) {
    offer(listOf({{"Paper Boats", "https://games.example.invalid/1"}, {"Night Garden", "https://games.example.invalid/2"},
                  {"Tiny Trains", "https://games.example.invalid/3"}}),
          3);
    PlayerData::SetHighestRoom(1);
    // Stored before loadScene so that the scene comes up in the case's language.
    prefs().setInt("LAN", GetParam().language);
    loadScene("Gameplay");
    step();
    openPopup();
    // The window has to reach full scale first, or the rectangles would be measured while it is
    // still growing.
    waitReal(0.8);
    const engine::Rect safe = engine::Screen::safeArea();
    EXPECT_TRUE(inside(safe, rectOf(kWindow))) << "window";
    EXPECT_TRUE(inside(safe, rectOf(kClose))) << "close button";
    const engine::Rect viewport = rectOf("More Games Canvas/Popup/Window/Scroll/Viewport");
    // All three cards must fit in the viewport as it opens, since nothing is scrolled here.
    for (int i = 1; i <= 3; ++i) {
        const std::string card = std::string(kContent) + "/Card " + std::to_string(i);
        const engine::Rect c = rectOf(card);
        EXPECT_TRUE(inside(viewport, c)) << card;
        const std::string parts[] = {"Icon", "Title", "Content", "Install"};
        for (std::size_t a = 0; a < std::size(parts); ++a) {
            EXPECT_TRUE(inside(c, rectOf(card + "/" + parts[a]))) << card << "/" << parts[a];
            // Starting at a + 1 compares each pair once and no part with itself: four parts make
            // six pairs a card.
            for (std::size_t b = a + 1; b < std::size(parts); ++b)
                EXPECT_FALSE(rectOf(card + "/" + parts[a]).overlaps(rectOf(card + "/" + parts[b])))
                    << card << ": " << parts[a] << " and " << parts[b];
        }
    }
}

// Eight cases instead of all sixteen pairings: each device runs in two languages, and each
// language runs on two devices.
INSTANTIATE_TEST_SUITE_P(
    Screens, MoreGamesPopupLayout,
    ::testing::Values(LayoutCase{"phone", 0}, LayoutCase{"phone", 2}, LayoutCase{"tall", 1}, LayoutCase{"tall", 3},
                      LayoutCase{"small", 2}, LayoutCase{"small", 0}, LayoutCase{"tablet", 3}, LayoutCase{"tablet", 1}),
    layoutCaseName);

}  // namespace
}  // namespace screens_test
