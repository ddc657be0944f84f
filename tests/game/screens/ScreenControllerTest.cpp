// The screen controller in the shipped "Gameplay" scene: feature gates and
// their badges, screens and panels, the gold labels, leaving a room.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include <cmath>

#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "game/ads/Advertisements.h"
#include "engine/ui/Text.h"
#include "game/puzzle/MyWorldManager.h"
#include "ScreensFixture.h"

namespace screens_test {
namespace {

using Utilities::Common;

// --- feature gates ----------------------------------------------------------------
struct GateCase {
    // Highest room reached, stored before the scene loads, so the gates are judged on the state
    // the menu starts with.
    int highest;
    // Hidden and locked are different states: myWorld and daily say whether the button shows at
    // all, while bigMapClickable says whether the entry, which always shows, can be pressed.
    bool myWorld, daily, bigMapClickable;
};

class FeatureGates : public GameplayFixture, public ::testing::WithParamInterface<GateCase> {};

TEST_P(FeatureGates, FollowTheHighestRoomReached) {
    const GateCase& c = GetParam();
    enter(c.highest);
    EXPECT_EQ(shown(kMyWorldButton), c.myWorld);
    EXPECT_EQ(shown(kDailyButton), c.daily);
    if (c.daily) {
        EXPECT_TRUE(shown("Main Menu/Home/Features/Daily/Dot")) << "a fresh install can claim at once";
    }
    // The big-map entry always shows; below room 6 it is locked.
    EXPECT_TRUE(shown(kBigMapButton));
    // Lock and dot are opposites here: at room 5 the entry shows its lock, no dot and ignores
    // presses, and at room 6 all three flip together.
    EXPECT_EQ(interactable(kBigMapButton), c.bigMapClickable);
    EXPECT_EQ(shown("Main Menu/Home/Features/Big Map/Lock"), !c.bigMapClickable);
    EXPECT_EQ(shown("Main Menu/Home/Features/Big Map/Dot"), c.bigMapClickable);
}

// The rows sit on both sides of each threshold: My World opens between 2 and 3, the calendar
// between 4 and 5, the big map between 5 and 6. Row 4 repeats row 3, so a gate that opens one room
// early fails.
INSTANTIATE_TEST_SUITE_P(Rooms, FeatureGates,
                         ::testing::Values(GateCase{2, false, false, false}, GateCase{3, true, false, false},
                                           GateCase{4, true, false, false}, GateCase{5, true, true, false},
                                           GateCase{6, true, true, true}),
                         [](const auto& info) { return "H" + std::to_string(info.param.highest); });

TEST_F(GameplayFixture, GatesAreReadAgainOnTheWayBackFromARoom) {
    enter(4);
    playFromList(1);
    // Raised from 4 to 6 while a room is open and without loading the scene again, so only the
    // return to the menu can refresh the gates. Room 4 alone would leave the calendar hidden and
    // the big map locked.
    PlayerData::SetHighestRoom(6);
    ui().BackToMainMenu(false);
    EXPECT_TRUE(shown(kDailyButton));
    EXPECT_TRUE(interactable(kBigMapButton));
}

TEST_F(GameplayFixture, ACalendarAlreadyClaimedTodayShowsNoDot) {
    // The date has to be stored before enter(), because the dot is checked straight after the
    // scene has loaded.
    PlayerData::SetOldDailyClaimDate(ClaimDate::today().text());
    enter(5);
    EXPECT_TRUE(shown(kDailyButton));
    EXPECT_FALSE(shown("Main Menu/Home/Features/Daily/Dot"));
}

// --- badge dots ----------------------------------------------------------------------
TEST_F(GameplayFixture, TheMyWorldDotShowsUntilMyWorldIsFirstLeft) {
    enter(1);
    EXPECT_FALSE(shown(kMyWorldButton));
    // shown() asks for the whole parent chain and would be false under the hidden button, so the
    // dot's own flag is read instead.
    EXPECT_TRUE(find("Main Menu/Home/Features/MyWorld/Dot")->activeSelf()) << "set even while its button is hidden";
    reopenPrefs();
    PlayerData::SetHighestRoom(3);
    loadScene("Gameplay");
    tap(kMyWorldButton);
    EXPECT_TRUE(shown("MyWorld Canvas"));
    EXPECT_FALSE(shown("Main Menu"));
    tap("MyWorld Canvas/Safe Area/Header/Back");
    EXPECT_FALSE(shown("MyWorld Canvas"));
    EXPECT_TRUE(shown(kHome));
    EXPECT_FALSE(shown("Main Menu/Home/Features/MyWorld/Dot"));
    // The default of -1 makes a key that was never written fail here, rather than pass for a
    // stored value.
    EXPECT_EQ(prefs().getInt("my_world_notif", -1), 1);
    // Loading the scene again rebuilds the dot from its shipped state, so it can stay hidden only
    // because of the stored key.
    loadScene("Gameplay");
    EXPECT_FALSE(shown("Main Menu/Home/Features/MyWorld/Dot")) << "for good";
}

TEST_F(GameplayFixture, LeavingMyWorldDuringItsTutorialDoesNothing) {
    enter(3);
    tap(kMyWorldButton);
    MyWorldManager::Existing()->SetIsTutorial(true);
    // Drops the sounds recorded while My World was being opened, so the empty list below speaks
    // for the Back tap alone.
    recording().clearEvents();
    tap("MyWorld Canvas/Safe Area/Header/Back");
    EXPECT_TRUE(shown("MyWorld Canvas"));
    EXPECT_TRUE(recording().oneShots().empty()) << "not even the click";
    // The default is 0 this time: a missing key and a stored 0 both mean that My World has not
    // been left yet, so its dot stays due.
    EXPECT_EQ(prefs().getInt("my_world_notif", 0), 0);
}

struct BigMapCase {
    int highest;
    int stored;  // "big_map_notif" after the first opening
};
class BigMapDot : public GameplayFixture, public ::testing::WithParamInterface<BigMapCase> {};

TEST_P(BigMapDot, OpeningTheMapStoresTheOpenBigRoomsAndTheDotNeverShowsAgain) {
    enter(GetParam().highest);
    EXPECT_TRUE(shown("Main Menu/Home/Features/Big Map/Dot"));
    tap(kBigMapButton);
    // The key is read before going back, which pins the write to the opening of the map and not to
    // its closing, unlike the My World key.
    EXPECT_EQ(prefs().getInt("big_map_notif", -1), GetParam().stored);
    EXPECT_TRUE(shown("Main Menu/Big Map"));
    EXPECT_FALSE(shown(kHome));
    tap("Main Menu/Big Map/Back");
    EXPECT_TRUE(shown(kHome));
    EXPECT_FALSE(shown("Main Menu/Home/Features/Big Map/Dot"));
    loadScene("Gameplay");
    EXPECT_FALSE(shown("Main Menu/Home/Features/Big Map/Dot"));
}

// The stored number follows the highest room reached: 6 stores 1, 11 stores 2 and 25 stores 4.
INSTANTIATE_TEST_SUITE_P(Rooms, BigMapDot, ::testing::Values(BigMapCase{6, 1}, BigMapCase{11, 2}, BigMapCase{25, 4}),
                         [](const auto& info) { return "H" + std::to_string(info.param.highest); });

TEST_F(GameplayFixture, TheBigMapCannotBeLeftDuringItsTutorial) {
    enter(6);
    // Set before the tap, since opening the map is what puts up the pointer and stops the
    // scrolling for the tour.
    ui().isTutorBigmap = true;
    tap(kBigMapButton);
    EXPECT_TRUE(shown("Main Menu/Big Map/Map Pointer"));
    EXPECT_FALSE(find("Main Menu/Big Map/Scroll")->getComponent<engine::ScrollRect>()->enabled());
    tap("Main Menu/Big Map/Back");
    EXPECT_TRUE(shown("Main Menu/Big Map"));
    // Starting a big room from the map ends the tour.
    tap("Main Menu/Big Map/Scroll/Viewport/Content/Big Room 1");
    EXPECT_FALSE(ui().isTutorBigmap);
    // Reads the pointer's own flag, because shown() would also be false if merely a parent of the
    // map had been hidden by the room's start.
    EXPECT_FALSE(find("Main Menu/Big Map/Map Pointer")->activeSelf());
    EXPECT_TRUE(find("Main Menu/Big Map/Scroll")->getComponent<engine::ScrollRect>()->enabled());
}

// --- leaving a room ------------------------------------------------------------------
TEST_F(GameplayFixture, LeavingANormalRoomLogsLevelQuitWithTheSecondsLeft) {
    enter(3);
    playFromList(3);
    startLevel();
    // The countdown runs once startLevel() has closed the preview, so these two seconds come off
    // the room's time.
    waitSeconds(2);
    tap("Gameplay Canvas 1/Safe Area/Top Bar/Settings");
    tap("In-game Settings Canvas/Panel/Home");
    EXPECT_TRUE(shown(kHome));
    EXPECT_FALSE(shown("Gameplay Canvas 1"));
    EXPECT_FALSE(shown("In-game Settings Canvas"));
    // Opening the panel set the time scale to 0, so leaving through Home has to restore it or the
    // menu would stay frozen.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // The value is what remains on the countdown, not what was played: after two seconds in the
    // room it reads 17.
    EXPECT_TRUE(logContains("[Analytics] level_quit level_index=3 time_spent=17"));
}

TEST_F(GameplayFixture, LeavingABigRoomLogsNoLevelQuit) {
    enter(6);
    tap(kBigMapButton);
    tap("Main Menu/Big Map/Scroll/Viewport/Content/Big Room 1");
    waitReal(0.7);
    ASSERT_TRUE(Common::isBigLevel);
    // Big rooms have an id range of their own: Big Room 1 is 1001, while room 1 of the list is
    // plain 1.
    ASSERT_EQ(gm().CurrentRoomID, 1001);
    EXPECT_FALSE(shown("Gameplay Canvas 1/Safe Area/Top Bar/Skip")) << "big rooms cannot be skipped";
    tap("Gameplay Canvas 1/Demo UI/Panel/Start");
    tap("Gameplay Canvas 1/Safe Area/Top Bar/Settings");
    tap("In-game Settings Canvas/Panel/Home");
    EXPECT_TRUE(shown("Main Menu/Big Map")) << "back to the view it was started from";
    // The captured log was last cleared in SetUp, so this covers the whole visit and not just the
    // tap on Home.
    EXPECT_FALSE(logContains("level_quit"));
}

// --- panels -----------------------------------------------------------------------------
TEST_F(GameplayFixture, InGameSettingsHoldTheGameAndCloseAfterFourTenthsOfARealSecond) {
    enter(1);
    playFromList(1);
    startLevel();
    tap("Gameplay Canvas 1/Safe Area/Top Bar/Settings");
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(shown("In-game Settings Canvas"));
    // Its tween runs on real time: at time scale 0 it still opens.
    waitReal(0.5);
    EXPECT_NEAR(find("In-game Settings Canvas/Panel")->transform().localScale().x, 1.0f, 1e-4);
    tap("In-game Settings Canvas/Panel/Close");
    // Closing has two stages: the game runs again at once, while the canvas stays up for its
    // closing tween. The checks at 0.3 and 0.45 seconds bracket the 0.4 second mark.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "at once";
    EXPECT_TRUE(shown("In-game Settings Canvas"));
    waitReal(0.3);
    EXPECT_TRUE(shown("In-game Settings Canvas"));
    waitReal(0.15);
    EXPECT_FALSE(shown("In-game Settings Canvas"));
}

TEST_F(GameplayFixture, MenuSettingsOpenForwardAndCloseBackwards) {
    enter(1);
    tap("Main Menu/Top/Settings");
    EXPECT_TRUE(shown("Settings Canvas"));
    EXPECT_FALSE(shown("Settings Canvas/Panel/More Games")) << "no promoted games downloaded";
    waitReal(0.5);
    EXPECT_NEAR(find("Settings Canvas/Panel")->transform().localScale().x, 1.0f, 1e-4);
    tap("Settings Canvas/Panel/Close");
    // Just short of the 0.4 second close: the canvas must still be up with its panel visibly
    // smaller, which rules out a close that simply waits and then hides.
    waitReal(0.35);
    EXPECT_TRUE(shown("Settings Canvas"));
    EXPECT_LT(find("Settings Canvas/Panel")->transform().localScale().x, 0.95f) << "shrinking back";
    waitReal(0.1);
    EXPECT_FALSE(shown("Settings Canvas"));
}

TEST_F(GameplayFixture, TheCalendarOpensAndClosesWithoutAnimation) {
    enter(5);
    tap(kDailyButton);
    EXPECT_TRUE(shown("Daily Canvas"));
    tap("Daily Canvas/Panel/Close");
    // No time is waited between the tap and this check, so any closing tween would make it fail.
    EXPECT_FALSE(shown("Daily Canvas"));
}

// --- gold ----------------------------------------------------------------------------------
std::vector<std::string> goldLabels(UIController& ui) {
    std::vector<std::string> out;
    // Copies the texts in list order, so one comparison covers every label and a failure prints
    // them all.
    for (auto& t : ui.goldTexts) out.push_back(t->text());
    return out;
}

TEST_F(GameplayFixture, EveryGoldLabelShowsTheStoredGoldAndFollowsEachChangeInTheSameFrame) {
    PlayerData::SetGold(1234);
    enter(1);
    ASSERT_EQ(ui().goldTexts.size(), 3u);
    EXPECT_EQ(goldLabels(ui()), std::vector<std::string>(3, "1234"));
    // Compared again at the end: an unchanged frame count proves that the labels were rewritten
    // inside the calls themselves, not by a later update.
    const auto frame = engine::Time::frameCount();
    ui().IncreaseGoldFromOutside(66);
    EXPECT_EQ(goldLabels(ui()), std::vector<std::string>(3, "1300"));
    // Spending has no floor at zero: 1234 + 66 = 1300, and 1300 - 1500 = -200. Code that spends
    // gold must therefore ask CheckEnoughGold() beforehand.
    ui().DecreaseGoldFromOutside(1500);
    EXPECT_EQ(goldLabels(ui()), std::vector<std::string>(3, "-200")) << "callers check the balance first";
    EXPECT_FALSE(ui().CheckEnoughGold(1));
    EXPECT_EQ(engine::Time::frameCount(), frame);
    EXPECT_TRUE(logContains("display gold:-200"));
}

struct StoredGold {
    float stored;
    const char* shown;
};
class CorruptedGold : public GameplayFixture, public ::testing::WithParamInterface<StoredGold> {};

// A store damaged outside the game may hold any float: the labels show the
// nearest number they can hold.
TEST_P(CorruptedGold, IsShownClampedIntoThirtyTwoBits) {
    // Written straight to the store, past PlayerData, and before the scene loads, so the label's
    // first text already comes from the damaged value.
    prefs().setFloat("Gold", GetParam().stored);
    enter(1);
    EXPECT_EQ(text("Main Menu/Top/Gold/Amount"), GetParam().shown);
}

// 3e12 fits 64 bits but not 32, and 1e38 fits neither, so the clamp must come before any
// conversion to an integer, which C++ leaves undefined out of range. 16777216 is 2^24, which a
// float holds exactly, and shows that ordinary values pass unchanged.
INSTANTIATE_TEST_SUITE_P(Values, CorruptedGold,
                         ::testing::Values(StoredGold{3e12f, "2147483647"}, StoredGold{-3e12f, "-2147483648"},
                                           StoredGold{1e38f, "2147483647"}, StoredGold{16777216.0f, "16777216"}));

// --- the finished room's replay -------------------------------------------------------------
TEST_F(GameplayFixture, TheFinishedRoomsReplayButtonReallyReplaysTheRoom) {
    enter(3);
    playFromList(1);
    // The two waits use different clocks and follow each other: the slide first, then the fill in
    // real time. The room counts as completed after both.
    waitSeconds(0.45);  // the finished-room slide
    waitReal(0.6);      // the fill
    ASSERT_TRUE(gm().CurrentRoom()->IsCompleted()) << "room 1 opens finished";
    ASSERT_TRUE(shown("Gameplay Canvas 1/Finished Replay/Replay Button"));
    EXPECT_FALSE(shown("Gameplay Canvas 1/Power Ups/Hint"));
    tap("Gameplay Canvas 1/Finished Replay/Replay Button");
    waitReal(0.7);
    EXPECT_TRUE(ui().IsReplayWhenComplete());
    EXPECT_EQ(gm().CurrentRoomID, 1);
    EXPECT_FALSE(gm().CurrentRoom()->IsCompleted()) << "played afresh";
    EXPECT_FALSE(shown("Gameplay Canvas 1/Finished Replay"));
    EXPECT_TRUE(gm().CurrentRoom()->scrollViewContentRT->gameObject().activeInHierarchy()) << "the tray is back";
    // Index 0 is room 1. The tap in the list and the tap on replay make two starts; a replay that
    // started the room twice would give 3.
    EXPECT_EQ(gm().RoomDataList()[0].Attempts(), 2) << "one start per tap";
}

}  // namespace
}  // namespace screens_test

namespace screens_test {
namespace {

TEST_F(GameplayFixture, TheCurtainMirrorsItsBarAndHidesItselfInRealTime) {
    enter(1);
    tap("Main Menu/Home/Main Buttons/Play");
    EXPECT_TRUE(shown("Loading Canvas"));
    ui().OpenIngameSettings();  // time scale 0: the curtain still goes
    waitReal(0.3);
    EXPECT_TRUE(shown("Loading Canvas"));
    const std::string label = text("Loading Canvas/Percent");
    EXPECT_NE(label, "0%");
    // No frame passes between reading the label and reading the fill, so both belong to the same
    // moment of the animation.
    const float fill = find("Loading Canvas/Bar/Fill")->getComponent<engine::Image>()->fillAmount();
    EXPECT_EQ(label, std::to_string(std::lround(fill * 100)) + "%");
    // The marker travels a 790 wide bar measured from its centre: a fill of 0 gives -395, 0.25
    // gives -197.5, 0.5 gives 0 and 1 gives 395.
    EXPECT_NEAR(find("Loading Canvas/Bar/Marker")->transform().anchoredPosition().x, fill * 790 - 395, 1e-3);
    waitReal(0.35);
    EXPECT_FALSE(shown("Loading Canvas"));
}

TEST_F(GameplayFixture, PlayGameShowsTheControlsOfANormalRoom) {
    // Only the hint gets a stock, so the same screen shows both badges: a count of 2 on the hint
    // and the ad mark on the magnet, whose stock is empty.
    PlayerData::SetHintNumber(2);
    enter(7);
    playFromList(7);
    EXPECT_FALSE(shown("Main Menu"));
    EXPECT_TRUE(shown("Background Canvas/Gameplay Background"));
    EXPECT_FALSE(shown("Background Canvas/Menu Background"));
    EXPECT_TRUE(shown("Gameplay Canvas 0"));
    EXPECT_TRUE(shown("Gameplay Canvas 1/Safe Area/Top Bar/Skip"));
    EXPECT_TRUE(shown("Gameplay Canvas 1/Safe Area/Top Bar/Timer"));
    EXPECT_TRUE(shown("Gameplay Canvas 1/Power Ups/Freeze"));
    EXPECT_TRUE(interactable("Gameplay Canvas 1/Power Ups/Freeze")) << "open from room 7";
    EXPECT_FALSE(shown("Gameplay Canvas 1/Finished Replay"));
    EXPECT_EQ(text("Gameplay Canvas 1/Power Ups/Hint/Unlocked/Count/Label"), "2");
    EXPECT_FALSE(shown("Gameplay Canvas 1/Power Ups/Hint/Unlocked/Ad"));
    EXPECT_TRUE(shown("Gameplay Canvas 1/Power Ups/Magnet/Unlocked/Ad")) << "an empty stock needs an ad";
    // playFromList() leaves the level preview open, so the controls above are already set up
    // beneath it.
    EXPECT_TRUE(shown("Gameplay Canvas 1/Demo UI"));
}

TEST_F(GameplayFixture, OpeningMyWorldRestartsItsInterstitialCountdownAndLeavingStopsIt) {
    enter(3);
    // A value other than zero, so that the 0 expected below can only come from a restart.
    Advertisements::count_time_countdown_inters_myworld = 12;
    tap(kMyWorldButton);
    EXPECT_TRUE(Advertisements::start_countdown_show_inters_myworld);
    EXPECT_EQ(Advertisements::count_time_countdown_inters_myworld, 0);
    EXPECT_TRUE(shown("Background Canvas/MyWorld Background"));
    tap("MyWorld Canvas/Safe Area/Header/Back");
    EXPECT_FALSE(Advertisements::start_countdown_show_inters_myworld);
    EXPECT_FALSE(shown("Background Canvas/MyWorld Background"));
}

TEST_F(GameplayFixture, ReopeningSettingsWhileTheyCloseKeepsThemOpen) {
    enter(1);
    tap("Main Menu/Top/Settings");
    waitReal(0.4);
    tap("Settings Canvas/Panel/Close");
    // Halfway through the 0.4 second close, with the hiding of the canvas still to come.
    waitReal(0.2);
    ui().OpenSettings();
    // Runs past the moment when the first close would have hidden the canvas, so reopening must
    // have cancelled it, and leaves time for the panel to grow back to full size.
    waitReal(0.5);
    EXPECT_TRUE(shown("Settings Canvas"));
    EXPECT_NEAR(find("Settings Canvas/Panel")->transform().localScale().x, 1.0f, 1e-4);
}

}  // namespace
}  // namespace screens_test
