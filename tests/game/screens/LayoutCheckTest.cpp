// Every shipped screen on every device profile in every language, as a
// player sees it: no two controls overlap, no control leaves the safe area,
// every text fits its box and reads against what is behind it; and every
// sticker target of every room lies on screen, clear of the top bar, the
// power-up row and the tray. A failure names the screen, the object, the
// profile and the language.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LayoutCheck.h"
#include "ScreensFixture.h"
#include "engine/physics/Collider2D.h"
#include "game/ads/AdManager.h"
#include "game/framework/KORM3rdLib.h"
#include "game/puzzle/Room.h"
#include "engine/platform/ImageDownloader.h"
#include "game/ads/Advertisements.h"
#include "game/screens/MoreGamesPopupScript.h"

namespace screens_test {
namespace {

// The stored language number and the code are paired by hand: 0 is EN, 1 PO, 2 HI, 3 SP. Only the
// number reaches the game; the code merely labels test names and fault texts, so a wrong pair
// would blame the wrong language.
struct Case {
    const char* device;
    int language;  // the stored "LAN" value
    const char* code;
};

// GoogleTest takes only letters, digits and underscores here and needs each name to be unique in
// the suite. Device and code together give that, as in phone_EN.
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return std::string(info.param.device) + "_" + info.param.code;
}

// Each look() adds its faults to one list and the walk goes on, so a single run reports every
// screen it reached. A test has to end with report(), since nothing else turns the collected
// faults into a failure.
class LayoutCheckTest : public GameplayFixture, public ::testing::WithParamInterface<Case> {
protected:
    void configure(engine::HarnessOptions& o) override { o.device = GetParam().device; }
    void SetUp() override {
        GameplayFixture::SetUp();
        // The label, such as phone/EN, is handed to the checker along with the data directory once
        // the base fixture is up. TearDown drops the checker first, in the reverse order.
        checker = std::make_unique<layout_check::Checker>(std::string(GetParam().device) + "/" + GetParam().code,
                                                          dataDir());
    }
    void TearDown() override {
        checker.reset();
        GameplayFixture::TearDown();
    }

    // Both stored values are written before the scene loads, so its start-up code already finds
    // the progress and language of this case. Setting them later would test a scene that started
    // with other values.
    void enterAs(int highestRoom) {
        PlayerData::SetHighestRoom(highestRoom);
        prefs().setInt("LAN", GetParam().language);
        loadScene("Gameplay");
        step();
        waitReal(1.0);  // the curtain and the first tweens
    }
    // The wait comes before the check so that moving controls reach their places first. A settle
    // of 0 checks the current frame, for a screen that would be gone after a wait or when the
    // caller has waited already.
    void look(const std::string& screen, double settle = 0.8) {
        if (settle > 0) waitReal(settle);
        for (auto& f : checker->check(screen)) faults.push_back(std::move(f));
    }
    // Back to the main menu, as the home buttons do.
    void home() {
        ui().BackToMainMenu(false);
        waitReal(1.0);
    }
    // The assertion returns from this helper only. A null object is recorded as a failure and not
    // touched, but the calling test carries on with its next step.
    void show(engine::GameObject* go, bool on = true) {
        ASSERT_NE(go, nullptr);
        go->setActive(on);
    }
    // One expectation prints all the faults, each on its own line after the count, so a bad layout
    // shows as one failure with the whole list.
    void report() {
        std::string all;
        for (const auto& f : faults) all += "\n  " + f;
        EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:" << all;
    }

    std::unique_ptr<layout_check::Checker> checker;
    std::vector<std::string> faults;
};

// A new player's road: the menu with every feature locked, room 1's preview
// with its first-play guidance, room 1 in play.
TEST_P(LayoutCheckTest, ANewPlayersScreens) {
    enterAs(1);
    look("main menu");
    tap("Main Menu/Home/Main Buttons/Rooms");
    look("room list");
    tap("Main Menu/Room List/Panel/Close");
    waitReal(0.6);
    gm().PlayGame(1);
    look("room 1 preview", 1.2);
    startLevel();
    look("room 1 in play");
    report();
}

// A player who has reached every room: every screen of the menu, play and
// the level end.
TEST_P(LayoutCheckTest, EveryScreenOfAPlayerWhoReachedEveryRoom) {
    enterAs(25);
    look("main menu");
    ui().OpenSettings();
    look("settings");
    ui().CloseSettings();
    ui().OpenDaily();
    look("daily rewards");
    ui().CloseDaily();
    waitReal(0.6);
    ui().OpenBigMap();
    look("big map");
    ui().BigMapToMainMenu();
    ui().OpenMyWorld();
    look("my world");
    ui().MyWorldToMainMenu();
    waitReal(0.6);

    // Room 2 is below the highest room and the replay flag has not been set, so it opens in its
    // finished view. Room 24 further down sets the flag to get the same kind of room as a playable
    // level.
    gm().PlayGame(2);
    look("finished room 2", 2.0);
    home();
    gm().PlayGame(25);
    // Two frames and a settle of 0 catch the curtain while it still covers the screen. The 1.2
    // seconds that follow let it go before the preview is checked, which therefore needs no settle
    // of its own.
    step(2);
    look("loading curtain", 0);
    waitReal(1.2);
    look("room 25 preview", 0);
    startLevel();
    look("room 25 in play");
    ui().OpenIngameSettings();
    look("paused");
    ui().CloseIngameSettings();
    waitReal(0.6);
    // Calling the completion directly reaches the victory screen without placing a sticker.
    ui().OnComplete();
    look("victory", 1.5);
    home();

    ui().SetIsReplayWhenComplete(true);  // a replay: played, not shown finished
    gm().PlayGame(24);
    waitReal(1.2);
    startLevel();
    // With a twentieth of a second left, the clock runs out during the one-second settle of the
    // next look, so the time-up screen comes up through the countdown itself.
    ui().SetCounter(0.05f);
    look("time up", 1.0);
    ui().SkipTimeUpUI();
    look("lose", 1.5);
    home();

    gm().PlayGameBig(1);
    waitReal(1.2);
    startLevel();
    look("big room 1 in play");
    ui().OnComplete();
    look("big room victory", 1.5);
    report();
}

// The popups that come over any screen.
TEST_P(LayoutCheckTest, Popups) {
    enterAs(25);
    auto* tutorials = ui().tutorialCanvas.get();
    // The inner loop switches on popup i and switches off the rest, so two popups are never
    // measured on top of each other. For i = 1, popup 0 goes off and popup 1 comes on. The shared
    // canvas is hidden again after each look, so it cannot cover what follows.
    for (std::size_t i = 0; i < ui().popTutorials.size(); ++i) {
        show(tutorials);
        for (std::size_t k = 0; k < ui().popTutorials.size(); ++k) show(ui().popTutorials[k].get(), k == i);
        look(i == 0 ? "my world popup" : "big map popup", 0.1);
        show(tutorials, false);
    }
    ui().ShowInterstitialAdBreakCanvas();
    look("ad break", 0.3);
    waitReal(5);
    show(find("Ad Break Done Canvas"));
    look("ad break done", 0.1);
    show(find("Ad Break Done Canvas"), false);
    KORM::KORM3rdLib::Existing()->ShowPopUpRate(true);
    look("rate us", 0.5);
    KORM::KORM3rdLib::Existing()->ShowPopUpRate(false);
    KORM::AdManager::Existing()->ShowPopupNoAds();
    look("no ads", 0.1);
    KORM::AdManager::Existing()->HidePopupNoAds();
    // The more-games popup, as the settings panel's button opens it, with three cards of a remote list.
    Utilities::Common::more_games_json =
        R"({"moreGameList":[{"iconLink":"https://games.example.invalid/1.png","gameTitle":"Paper Boats",)"
        R"("gameContent":"Fold a fleet and sail it home.","gameLink":"https://games.example.invalid/1"},)"
        R"({"iconLink":"https://games.example.invalid/2.png","gameTitle":"Night Garden",)"
        R"("gameContent":"Plant glowing flowers by moonlight.","gameLink":"https://games.example.invalid/2"},)"
        R"({"iconLink":"https://games.example.invalid/3.png","gameTitle":"Tiny Trains",)"
        R"("gameContent":"Lay tracks across a toy town.","gameLink":"https://games.example.invalid/3"}]})";
    // One icon for each of the three cards in the list above, built in memory. The buffer has to
    // hold width times height times four bytes: 96 * 96 * 4 = 36864.
    for (int i = 0; i < 3; ++i) {
        auto pixels = std::make_shared<std::vector<std::uint8_t>>(96 * 96 * 4, 180);
        Advertisements::more_games_icons.push_back(engine::makeSprite(engine::DownloadedImage{96, 96, pixels}, "icon"));
    }
    Advertisements::moreGamesInit = true;
    find("More Games Canvas")->getComponent<MoreGamesPopupScript>()->OpenMoreGames();
    look("more games", 1.0);
    show(find("More Games Canvas/Popup"), false);
    // The flag and the icon list are static and outlive the scene. Without this reset the next
    // device and language would begin with three icons already in the list and end up with six.
    Advertisements::moreGamesInit = false;
    Advertisements::more_games_icons.clear();
    show(find("KORM3rdLib/Noti Debug"));
    look("console", 0.1);
    report();
}

// Four devices times four languages make 16 cases, and each of the three tests above runs once for
// each of them. A new language needs one entry for every device.
INSTANTIATE_TEST_SUITE_P(Screens, LayoutCheckTest,
                         ::testing::Values(Case{"phone", 0, "EN"}, Case{"phone", 1, "PO"}, Case{"phone", 2, "HI"},
                                           Case{"phone", 3, "SP"}, Case{"tall", 0, "EN"}, Case{"tall", 1, "PO"},
                                           Case{"tall", 2, "HI"}, Case{"tall", 3, "SP"}, Case{"small", 0, "EN"},
                                           Case{"small", 1, "PO"}, Case{"small", 2, "HI"}, Case{"small", 3, "SP"},
                                           Case{"tablet", 0, "EN"}, Case{"tablet", 1, "PO"},
                                           Case{"tablet", 2, "HI"}, Case{"tablet", 3, "SP"}),
                         caseName);

// --- the first launch and the loading scene (the picker shows English) ------------------
class FirstLaunchLayoutTest : public ScreensFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void configure(engine::HarnessOptions& o) override { o.device = GetParam(); }
};

// No language is stored here, unlike in enterAs, and that is what makes the Gameplay scene open on
// the language picker. The checker is a local, so it is gone before the fixture is torn down.
TEST_P(FirstLaunchLayoutTest, TheLoadingSceneAndTheLanguagePicker) {
    layout_check::Checker checker(std::string(GetParam()) + "/EN", dataDir());
    std::vector<std::string> faults;
    loadScene("Loading");
    waitReal(1);
    for (auto& f : checker.check("loading")) faults.push_back(f);
    loadScene("Gameplay");
    waitReal(1);
    for (auto& f : checker.check("language picker")) faults.push_back(f);
    std::string all;
    for (const auto& f : faults) all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:" << all;
}

INSTANTIATE_TEST_SUITE_P(Devices, FirstLaunchLayoutTest, ::testing::Values("phone", "tall", "small", "tablet"),
                         [](const auto& info) { return std::string(info.param); });

// --- sticker targets ----------------------------------------------------------------------
class TargetLayoutTest : public GameplayFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void configure(engine::HarnessOptions& o) override { o.device = GetParam(); }

    // The faults of the room on screen: a target off screen, or under a control of play.
    void checkTargets(const std::string& roomName, std::vector<std::string>& faults) {
        using layout_check::toScreen;
        Room* room = gm().CurrentRoom();
        ASSERT_NE(room, nullptr);
        std::vector<std::pair<std::string, engine::Rect>> controls;
        // Every rectangle goes through toScreen, so controls, targets and the safe area are
        // compared in the same units. The list is built anew for each room because the tray
        // belongs to the room and the visible power-ups can differ.
        controls.emplace_back("top bar", toScreen(find("Gameplay Canvas 1/Safe Area/Top Bar")->transform().worldRect()));
        // A power-up that is not showing cannot cover a target, so only active ones join the list.
        for (const char* p : {"Hint", "Magnet", "Freeze"})
            if (auto* go = find(std::string("Gameplay Canvas 1/Power Ups/") + p); go->activeInHierarchy())
                controls.emplace_back(std::string("power-up ") + p, toScreen(go->transform().worldRect()));
        if (auto* tray = room->gameObject().findChild("Tray"))
            controls.emplace_back("tray", toScreen(tray->transform().worldRect()));
        // Guards against a check that passes because it had little to compare with. A room with
        // all three power-ups and a tray gives five entries.
        EXPECT_GE(controls.size(), 3u) << roomName;  // the bar, the row and the tray at least
        const engine::Rect safe = engine::Screen::safeArea();
        // The sum runs over all rooms of the test, which compares it with a minimum at the end.
        targetsSeen += room->boxPositions.size();
        for (std::size_t i = 0; i < room->boxPositions.size(); ++i) {
            const engine::Rect t = toScreen(room->boxPositions[i]->transform().worldRect());
            const std::string at = fmt::format("[{}] {}: target {}", GetParam(), roomName, i);
            if (!layout_check::inside(t, safe))
                faults.push_back(fmt::format("{} lies off screen ({:.0f},{:.0f} {:.0f}x{:.0f})", at, t.x, t.y, t.width,
                                             t.height));
            for (const auto& [name, r] : controls) {
                const engine::Rect o = layout_check::intersect(t, r);
                // Both sides of the overlap must exceed half a pixel, so touching edges and small
                // rounding differences pass. An overlap of 0.4 by 30 is ignored, one of 0.6 by 30
                // is reported.
                if (o.width > 0.5f && o.height > 0.5f)
                    faults.push_back(fmt::format("{} lies under the {} by {:.0f}x{:.0f} px", at, name, o.width, o.height));
            }
        }
    }
    std::size_t targetsSeen = 0;
};

TEST_P(TargetLayoutTest, EveryTargetOfEveryRoomIsOnScreenAndClearOfTheControls) {
    PlayerData::SetHighestRoom(25);
    prefs().setInt("LAN", 0);
    loadScene("Gameplay");
    step();
    std::vector<std::string> faults;
    // Rooms are numbered from 1, so the loop includes the size of the list. Big rooms have a
    // numbering of their own, also from 1.
    for (int n = 1; n <= static_cast<int>(gm().rooms.size()); ++n) {
        // Set before every room, so the loop does not depend on the flag surviving the previous
        // one.
        ui().SetIsReplayWhenComplete(true);  // played, not shown finished
        gm().PlayGame(n);
        step(2);
        checkTargets(fmt::format("room {}", n), faults);
    }
    for (int k = 1; k <= static_cast<int>(gm().bigRooms.size()); ++k) {
        gm().PlayGameBig(k);
        step(2);
        checkTargets(fmt::format("big room {}", k), faults);
    }
    // Empty room or target lists would produce no faults and look like a pass; this minimum makes
    // them fail.
    EXPECT_GT(targetsSeen, 300u);  // every room was looked at
    std::string all;
    for (const auto& f : faults) all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " target faults:" << all;
}

INSTANTIATE_TEST_SUITE_P(Devices, TargetLayoutTest, ::testing::Values("phone", "tall", "small", "tablet"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace screens_test
