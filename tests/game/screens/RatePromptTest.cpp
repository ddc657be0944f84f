// The rate-us prompt on the shipped "Gameplay" scene: scheduled by the third
// level start, shown by the ad controller over a frozen game, answered by touch.
#include <gtest/gtest.h>

#include <string>

#include "LevelFixture.h"
#include "ScreensFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"

namespace screens_test {
namespace {

constexpr const char* kPopup = "KORM3rdLib/Rate Popup";
constexpr const char* kPanel = "KORM3rdLib/Rate Popup/Panel/";

class RatePromptTest : public GameplayFixture {
protected:
    // Two level starts already counted: the next one schedules the prompt.
    void thirdStart(int language = 0) {
        PlayerData::SetLevelCountForShowRate(2);
        prefs().setInt("LAN", language);
        enter(1, /*languageChosen=*/false);  // stored above
        playFromList(1);
        waitReal(2.2);  // three real seconds after the start, the curtain's 0.7 included
        ASSERT_FALSE(shown(kPopup));
        for (int i = 0; i < 30 && !shown(kPopup); ++i) step();
        ASSERT_TRUE(shown(kPopup));
    }
    std::size_t urls() const { return engine::Application::openedUrls().size(); }
};

TEST_F(RatePromptTest, FiveStarsAndSubmitOpenTheStorePageAndStartTheGameAgain) {
    thirdStart();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(prefs().getInt("RATE", 0), 1);
    // The prompt lies over the level preview: the preview cannot be closed under it.
    tap("Gameplay Canvas 1/Demo UI/Panel/Start");
    EXPECT_TRUE(shown("Gameplay Canvas 1/Demo UI"));

    tap(std::string(kPanel) + "Stars/Star 2");
    EXPECT_TRUE(shown(std::string(kPanel) + "Stars/Star 2/Filled"));
    EXPECT_FALSE(shown(std::string(kPanel) + "Stars/Star 3/Filled"));
    tap(std::string(kPanel) + "Stars/Star 5");
    EXPECT_TRUE(shown(std::string(kPanel) + "Stars/Star 5/Filled"));
    const std::size_t before = urls();
    tap(std::string(kPanel) + "Submit");
    ASSERT_EQ(urls(), before + 1);
    EXPECT_EQ(engine::Application::openedUrls().back(), "market://details?id=" + engine::Application::identifier());
    EXPECT_FALSE(shown(kPopup));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    tap("Gameplay Canvas 1/Demo UI/Panel/Start");
    EXPECT_FALSE(shown("Gameplay Canvas 1/Demo UI"));
}

TEST_F(RatePromptTest, NoThanksComesAfterTwoRealSecondsAndDeclinesWithoutTheStore) {
    thirdStart();
    const std::string noThanks = std::string(kPanel) + "No Thanks";
    waitReal(1.9);
    EXPECT_FALSE(shown(noThanks));
    waitReal(0.2);
    ASSERT_TRUE(shown(noThanks));
    const std::size_t before = urls();
    tap(noThanks);
    EXPECT_EQ(urls(), before);
    EXPECT_FALSE(shown(kPopup));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    // Offered once per installation: later starts schedule nothing.
    tap("Gameplay Canvas 1/Demo UI/Panel/Start");
    tap("Gameplay Canvas 1/Safe Area/Top Bar/Settings");
    tap("In-game Settings Canvas/Panel/Home");
    waitReal(0.7);
    playFromList(1);
    waitReal(4);
    EXPECT_FALSE(shown(kPopup));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

struct LanguageCase {
    int index;
    const char* title;
    const char* submit;
    const char* noThanks;
};
class RatePromptLanguages : public RatePromptTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(RatePromptLanguages, SpeakTheStoredLanguage) {
    thirdStart(GetParam().index);
    waitReal(2.1);
    EXPECT_EQ(text(std::string(kPanel) + "Ribbon/Title"), GetParam().title);
    EXPECT_EQ(text(std::string(kPanel) + "Submit/Label"), GetParam().submit);
    EXPECT_EQ(text(std::string(kPanel) + "No Thanks/Label"), GetParam().noThanks);
}

INSTANTIATE_TEST_SUITE_P(All, RatePromptLanguages,
                         ::testing::Values(LanguageCase{0, "Enjoying the game?", "Submit", "No, thanks"},
                                           LanguageCase{1, "Está gostando do jogo?", "Enviar", "Não, obrigado"},
                                           LanguageCase{2, "क्या आपको गेम पसंद आ रहा है?", "भेजें", "नहीं, धन्यवाद"},
                                           LanguageCase{3, "¿Te gusta el juego?", "Enviar", "No, gracias"}),
                         [](const auto& info) { return std::string("LAN") + std::to_string(info.param.index); });

}  // namespace
}  // namespace screens_test

namespace level_test {
namespace {

// A screen without the framework's root: the prompt has no popup to open.
class RatePromptWithoutPopup : public LevelFixture {};

TEST_F(RatePromptWithoutPopup, LeavesTheGameRunning) {
    startScene(fixtureRooms(1));
    Utilities::Common::level_show_rate = 0;
    openRoom(1);
    waitReal(3.1);
    EXPECT_TRUE(logContains("[Ads] rate popup requested"));
    EXPECT_TRUE(logContains("the rate popup did not show"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace level_test
