// The more-games popup of the shipped "Gameplay" scene, opened from the
// settings panel: cards built once, icons waited for per card, the close
// button inert while the window opens, install links opened only when they
// are web or store links.
#include <gtest/gtest.h>

#include "ScreensFixture.h"
#include "engine/core/Transform.h"
#include "engine/platform/ImageDownloader.h"
#include "engine/platform/PlatformServices.h"
#include "engine/ui/Image.h"
#include "game/ads/Advertisements.h"
#include "game/screens/MoreGamesCard.h"

namespace screens_test {
namespace {

using Utilities::Common;

engine::Sprite iconOf(int w, int h) {
    auto pixels = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(w) * h * 4, 200);
    return engine::makeSprite(engine::DownloadedImage{w, h, pixels}, "icon");
}

std::string listOf(const std::vector<std::pair<std::string, std::string>>& games) {
    std::string out = R"({"moreGameList":[)";
    for (std::size_t i = 0; i < games.size(); ++i) {
        if (i) out += ",";
        out += R"({"iconLink":"https://games.example.invalid/icon.png","gameTitle":")" + games[i].first +
               R"(","gameContent":"A calm puzzle","gameLink":")" + games[i].second + R"("})";
    }
    return out + "]}";
}

class MoreGamesPopupTest : public GameplayFixture {
protected:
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
        Common::more_games_json = json;
        for (int i = 0; i < icons; ++i) Advertisements::more_games_icons.push_back(iconOf(40 + i, 40));
        Advertisements::moreGamesInit = true;
    }
    void openSettings() {
        tap("Main Menu/Top/Settings");
        waitReal(0.4);
    }
    void openPopup() {
        openSettings();
        tap("Settings Canvas/Panel/More Games");
    }
    std::size_t cards() { return find(kContent)->childCount(); }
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
    Advertisements::more_games_icons.push_back(iconOf(64, 32));
    step();
    EXPECT_EQ(card(2).icon->sprite(), Advertisements::more_games_icons[1]);

    waitReal(0.6);
    tap(kClose);
    EXPECT_FALSE(shown(kPopup));
    tap("Settings Canvas/Panel/More Games");
    waitReal(0.6);
    EXPECT_EQ(cards(), 2u);
    EXPECT_EQ(text(std::string(kContent) + "/Card 2/Title"), "Night Garden");
}

TEST_F(MoreGamesPopupTest, TheCloseButtonAnswersOnlyOnceTheWindowHasOpened) {
    offer(listOf({{"Paper Boats", "https://games.example.invalid/1"}}), 1);
    enter();
    openPopup();
    EXPECT_LT(find(kWindow)->transform().localScale().x, 0.5f);
    waitSeconds(0.2);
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
