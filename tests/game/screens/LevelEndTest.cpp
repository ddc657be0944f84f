// The level end: gold, progress, first-completion gifts, popups, the next
// buttons with their ad rules, replay, skip, the lose screen and bonus time.
#include <gtest/gtest.h>

#include "LevelFixture.h"

namespace level_test {
namespace {

using Utilities::Common;

// The tests share one pattern: write the stored progress, build the scene, open a room, close its
// preview, end the level and then read stored values, visible objects, captured log and analytics
// events. Developer keys are switched on in SetUp because completeBySpace depends on them.
class LevelEndTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        engine::setDevKeysEnabled(true);
    }
    // The developer shortcut completes the room without placing stickers.
    void completeBySpace() {
        // Returns only after the level end has run its course, so callers can check gold, progress
        // and screens at once.
        key("Space");
        waitForLevelEnd();
    }
    // Reads everything captured since the last clearCaptured, so a test clears the log just before
    // the action it wants to judge. It shows that an ad was requested, not that one was displayed.
    bool asked(const std::string& what) { return logContains("[Ads] " + what + " requested"); }
    // Clears the screen built by startScene, so a table's next case builds afresh.
    void dropScene() {
        // The frame stepped after the destroy calls lets them take effect before a new scene is
        // built. The button lists are emptied because they would still refer to the old screen.
        // Stored player data stays, so each table case has to write its own starting values.
        engine::destroy(engine::GameObject::find("Canvas"));
        engine::destroy(engine::GameObject::find("Managers"));
        engine::destroy(engine::GameObject::find("AdManager"));
        engine::destroy(&gm->gameObject());
        step();
        roomButtons.clear();
        bigRoomButtons.clear();
    }
};

TEST_F(LevelEndTest, CompletionTable) {
    // The gold column is a gain on top of 1000, while the hint, magnet and freeze columns are
    // final counts that start from 0 and so equal the gifts. The first case ends with 1000 + 100 =
    // 1100 gold, one hint and room 2 as the highest. A popup value of 0 or more is an index into
    // popTutorials.
    struct Case {
        const char* what;
        int highest, room;
        bool big, afresh;  // afresh: a room below the highest replayed as new
        int gold, highestAfter, hint, magnet, freeze;
        int popup;  // -1: the victory screen stays
    };
    const Case cases[] = {
        {"room 1, first time", 1, 1, false, false, 100, 2, 1, 0, 0, -1},
        {"room 2, first time", 2, 2, false, false, 100, 3, 0, 1, 0, 0},
        {"room 4, first time", 4, 4, false, false, 100, 5, 0, 0, 0, -1},
        {"room 5, first time", 5, 5, false, false, 100, 6, 0, 0, 0, 1},
        {"room 6, first time", 6, 6, false, false, 100, 7, 0, 0, 1, -1},
        {"the last room", 8, 8, false, false, 100, 8, 0, 0, 0, -1},  // progress stays capped
        {"room 2 below the highest", 5, 2, false, true, 100, 5, 0, 0, 0, -1},
        {"a big room", 6, 1, true, false, 300, 6, 0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerData::SetHighestRoom(c.highest);
        PlayerData::SetGold(1000);
        PlayerData::SetHintNumber(0);
        PlayerData::SetMagnetNumber(0);
        PlayerData::SetTimeFreezeNumber(0);
        sdk::Analytics::instance().clear();
        // Eight rooms make room 8 the last one, which the capped-progress case relies on. The
        // single big room serves the 300-gold case.
        startScene(fixtureRooms(8), {fixtureRoom(1001)});
        if (c.big) {
            openBigRoom(c.room);
        } else {
            openRoom(c.room);
            // A room below the highest opens finished, with nothing to complete. The replay button
            // turns it into a playable level, and the assertion stops the test if that did not
            // happen, since the results below would then mean nothing.
            if (c.afresh) {
                waitReal(1);  // the finished view, with its replay-afresh button
                tapButton(ui->replayButtons[3]);
                step(2);
                ASSERT_TRUE(ui->IsReplayWhenComplete());
            }
        }
        closePreview();
        // Opening and closing a preview can log MREC lines too. Clearing here leaves only the
        // requests made by the level end for the check further down.
        engine::log::clearCaptured();
        completeBySpace();

        EXPECT_EQ(PlayerData::Gold(), 1000 + c.gold);
        EXPECT_EQ(ui->endgameGoldTexts[0]->text(), std::to_string(c.gold));
        EXPECT_EQ(PlayerData::HighestRoom(), c.highestAfter);
        EXPECT_EQ(PlayerData::HintNumber(), c.hint);
        EXPECT_EQ(PlayerData::MagnetNumber(), c.magnet);
        EXPECT_EQ(PlayerData::TimeFreezeNumber(), c.freeze);
        // The victory screen and the feature popup exclude each other: after room 2 popup 0 takes
        // its place, after room 5 popup 1.
        EXPECT_EQ(shown(ui->victoryCanvas), c.popup < 0);
        EXPECT_EQ(shown(ui->tutorialCanvas), c.popup >= 0);
        if (c.popup >= 0) {
            EXPECT_EQ(shown(ui->popTutorials[0]), c.popup == 0);
            EXPECT_EQ(shown(ui->popTutorials[1]), c.popup == 1);
        }
        EXPECT_EQ(asked("mrec"), c.popup < 0);  // no MREC under a popup
        const auto complete = events("level_complete");
        // Completing a big room sends no level_complete and offers neither next button, only the
        // way back to the menu. An ordinary room is the reverse.
        if (c.big) {
            EXPECT_TRUE(complete.empty());
            EXPECT_FALSE(shown(ui->justNextButton));
            EXPECT_FALSE(shown(ui->nextAndGetHintButton));
            EXPECT_TRUE(shown(ui->backToMainMenuButtons[2]));
        } else {
            ASSERT_EQ(complete.size(), 1u);
            EXPECT_EQ(std::get<std::int64_t>(complete[0].find("level_index")->value), c.room);
            EXPECT_TRUE(shown(ui->justNextButton) || c.popup >= 0);
            // Looks at the button's own flag and not at its visibility. In a popup case the whole
            // victory screen is hidden, so a visibility check would pass even with the button
            // switched on.
            EXPECT_FALSE(ui->backToMainMenuButtons[2]->gameObject().activeSelf());
        }
        dropScene();
    }
}

// Despite its name, time_spent carries the seconds left on the clock. From a three-minute clock,
// 10 seconds of play leave 170; the level end uses 0.5 + 0.6 = 1.1 more, so about 168.9 is sent.
TEST_F(LevelEndTest, TheRemainingSecondsGoWithLevelComplete) {
    PlayerData::SetHighestRoom(3);
    startScene(fixtureRooms(4));
    openRoom(3);
    closePreview();
    waitSeconds(10);
    const float left = ui->Counter();
    // The clock runs on through the half-second wait and the 0.6 s slide.
    completeBySpace();
    ASSERT_EQ(events("level_complete").size(), 1u);
    const double sent = std::get<double>(events("level_complete")[0].find("time_spent")->value);
    // Exact equality works because the clock stands still once the event has gone out. If it ran
    // on, the counter would already be lower than the value sent.
    EXPECT_EQ(sent, ui->Counter());
    EXPECT_NEAR(sent, left - 1.1, 0.05);
}

TEST_F(LevelEndTest, VictoryEffectsPlayHalfARealSecondLater) {
    PlayerData::SetHighestRoom(1);
    startScene(fixtureRooms(2));
    openRoom(1);
    closePreview();
    // Space is pressed directly, without the helper's wait, because the moment matters here. The
    // 1.15 seconds just cover the 1.1 seconds of wait and slide; after one more real second the
    // effects are still silent, and by one and a half they play.
    key("Space");
    waitSeconds(1.15);
    waitReal(1.0);
    ASSERT_TRUE(shown(ui->victoryCanvas));
    EXPECT_FALSE(ui->victoryVFXs[0]->isPlaying());
    waitReal(0.5);
    EXPECT_TRUE(ui->victoryVFXs[0]->isPlaying());
    // Leaving through the next button has to stop the effects, or they would play on over the
    // following room.
    tapButton(ui->justNextButton);
    EXPECT_FALSE(ui->victoryVFXs[0]->isPlaying());
}

TEST_F(LevelEndTest, TheRewardedNextButtonsTouchAreaByTheRemoteValue) {
    struct Case {
        double hitbox;
        float padding;
    };
    PlayerData::SetHighestRoom(1);
    startScene(fixtureRooms(4));
    openRoom(1);
    // Both cases run on the same open room. A hitbox of 11 gives a padding of -50 on all four
    // sides, and the 0 that follows must bring it back to 0, which shows that every completion
    // sets the padding anew.
    for (const Case& c : {Case{11, -50}, Case{0, 0}}) {
        SCOPED_TRACE(c.hitbox);
        Common::reward_hitbox = c.hitbox;
        ui->OnComplete();
        const auto pad = ui->nextAndGetHintButton->getComponent<engine::Image>()->raycastPadding;
        EXPECT_EQ(pad, (engine::Vec4{c.padding, c.padding, c.padding, c.padding}));
    }
}

// An interstitial needs both flags set, a start level above the next room and a next room
// divisible by the range. With room 4 next, range 2 matches, range 3 leaves 1, and -1 divides
// everything. The start level is an upper bound: 5 lets room 4 through, 4 does not.
TEST_F(LevelEndTest, InterstitialAfterThePlainNextButton) {
    struct Case {
        const char* what;
        bool firstOk, onLevelEnd;
        int startLevel, range;
        bool shown;
    };
    // Room 3 is completed; the next room, 4, is the one the rule reads.
    const Case cases[] = {
        {"remote defaults", true, false, 1, 1, false},
        {"gate still closed", false, true, 10, 1, false},
        {"every room", true, true, 10, 1, true},
        {"range 2 (4 is even)", true, true, 10, 2, true},
        {"range 3", true, true, 10, 3, false},
        {"range 0 never matches", true, true, 10, 0, false},
        {"range -1 always matches", true, true, 10, -1, true},
        {"start level not above the room", true, true, 4, 1, false},
        {"start level above the room", true, true, 5, 1, true},
    };
    PlayerData::SetHighestRoom(3);
    startScene(fixtureRooms(6));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Completing room 3 raises the highest room to 4. Without this reset the next case, which
        // uses the same scene, would find room 3 already finished and have nothing to play.
        PlayerData::SetHighestRoom(3);
        openRoom(3);
        closePreview();
        completeBySpace();
        // The remote values are set after the level end and the log is cleared after them, so the
        // only request counted is the one made by the tap on the next button.
        Common::is_first_inters_OK = c.firstOk;
        Common::ads_inter_shown_on_level_end = c.onLevelEnd;
        Common::ads_inter_start_level = c.startLevel;
        Common::ads_inter_level_range = c.range;
        engine::log::clearCaptured();
        tapButton(ui->justNextButton);
        EXPECT_EQ(gm->CurrentRoomID, 4);
        EXPECT_EQ(asked("interstitial"), c.shown);
        Common::is_first_inters_OK = false;  // so the way back asks for none
        ui->BackToMainMenu(false);
        step();
    }
}

TEST_F(LevelEndTest, TheRewardedNextMovesOnAndPaysTwoHundredOnceWatched) {
    PlayerData::SetHighestRoom(3);
    // The interstitial settings are opened on purpose. With the gate closed, the later check that
    // no interstitial is requested would prove nothing about the rewarded button.
    Common::is_first_inters_OK = true;
    Common::ads_inter_shown_on_level_end = true;
    Common::ads_inter_start_level = 10;
    startScene(fixtureRooms(6));
    openRoom(3);
    closePreview();
    completeBySpace();
    const int64_t gold = PlayerData::Gold();
    engine::log::clearCaptured();
    tapButton(ui->nextAndGetHintButton);
    EXPECT_EQ(gm->CurrentRoomID, 4);  // the next room runs while the ad is asked for
    EXPECT_TRUE(shown(ui->demoUI));
    // TYPE_REWARD records which reward the pending ad stands for. The tap only asks for the ad and
    // moves on to room 4; gold stays the same until OnDoneNextRoom, called by hand here in place
    // of a finished ad, adds the 200.
    EXPECT_EQ(Advertisements::TYPE_REWARD, 4);
    EXPECT_TRUE(asked("rewarded (4)"));
    EXPECT_FALSE(asked("interstitial"));
    EXPECT_EQ(PlayerData::Gold(), gold);
    int redraws = 0;
    UIController::OnGoldChange.add([&] { ++redraws; });
    ui->OnDoneNextRoom();
    EXPECT_EQ(PlayerData::Gold(), gold + 200);
    EXPECT_EQ(redraws, 1);
}

// With four rooms there is no room 5 to move to, and progress stays at 4. The single level_start
// is the one from opening room 4, so the tap started nothing new, and the one level_quit comes
// from going back to the menu.
TEST_F(LevelEndTest, NextAfterTheLastRoomGoesToTheMenu) {
    PlayerData::SetHighestRoom(4);
    startScene(fixtureRooms(4));
    openRoom(4);
    closePreview();
    completeBySpace();
    ASSERT_EQ(PlayerData::HighestRoom(), 4);
    tapButton(ui->justNextButton);
    EXPECT_TRUE(shown(ui->mainMenuCanvas));
    EXPECT_FALSE(shown(ui->victoryCanvas));
    ASSERT_EQ(events("level_quit").size(), 1u);
    EXPECT_EQ(events("level_start").size(), 1u);
}

TEST_F(LevelEndTest, LosingSendsLevelFailWithTheAttemptsAndBonusTimeBuysFiveMinutes) {
    PlayerData::SetHighestRoom(3);
    startScene(fixtureRooms(4));
    openRoom(3);
    closePreview();
    // A tenth of a second past the 180 of the clock, so that it has surely run out.
    waitSeconds(180.1);  // three minutes run out
    ASSERT_TRUE(shown(ui->loseCanvas));
    EXPECT_TRUE(asked("mrec"));
    ASSERT_EQ(events("level_fail").size(), 1u);
    // Replay from the lose screen: a second attempt.
    tapButton(ui->replayButtons[1]);
    EXPECT_FALSE(shown(ui->loseCanvas));
    closePreview();
    waitSeconds(180.1);
    ASSERT_EQ(events("level_fail").size(), 2u);
    const auto fail = events("level_fail")[1];
    ASSERT_EQ(fail.params.size(), 3u);
    EXPECT_EQ(fail.params[0].key, "level_index");
    EXPECT_EQ(std::get<std::int64_t>(fail.params[0].value), 3);
    EXPECT_EQ(fail.params[1].key, "time_spent");
    // The clock stops at exactly zero although the wait overshot it, so no negative time is sent.
    EXPECT_EQ(std::get<double>(fail.params[1].value), 0.0);
    EXPECT_EQ(fail.params[2].key, "attempts");
    // The replay counts as a second attempt at the same room, so the second failure reports 2.
    EXPECT_EQ(std::get<std::int64_t>(fail.params[2].value), 2);

    // The lose screen's bonus-time button asks for reward 7, the time-up
    // screen's for reward 5; both pay 300 seconds.
    tapButton(ui->skipButtons[1]);
    EXPECT_EQ(Advertisements::TYPE_REWARD, 7);
    ui->timeUpCanvas->setActive(true);
    tapButton(ui->bonusTimeButton);
    EXPECT_EQ(Advertisements::TYPE_REWARD, 5);
    // Stands in for the end of the ad. The 300 seconds show as 05:00, both the time-up and the
    // lose screen are gone, and the clock is running again, as 04:59 one second later confirms.
    ui->OnDoneBonusTime();  // the reward of the watched ad
    EXPECT_FALSE(shown(ui->timeUpCanvas));
    EXPECT_EQ(timerText(), "05:00");
    EXPECT_TRUE(ui->IsStartCounting());
    EXPECT_FALSE(shown(ui->loseCanvas));
    waitSeconds(1);
    EXPECT_EQ(timerText(), "04:59");
}

TEST_F(LevelEndTest, AMissingAttemptsRecordSendsNone) {
    PlayerData::SetHighestRoom(3);
    startScene(fixtureRooms(4));
    openRoom(3);
    closePreview();
    // The records are emptied after the room has opened, so the one for room 3 is missing when the
    // level fails. The event must still go out, with 0 attempts. The counter of 0.01 runs out
    // within the single step.
    gm->RoomDataList().clear();
    ui->SetCounter(0.01f);
    step();
    ASSERT_EQ(events("level_fail").size(), 1u);
    EXPECT_EQ(std::get<std::int64_t>(events("level_fail")[0].find("attempts")->value), 0);
}

// A big room has no clock, so the timer, the freeze button and the skip button are hidden and
// closing the preview starts no countdown. Opening and leaving it sends neither level_start nor
// level_quit.
TEST_F(LevelEndTest, ABigRoomLosesNothingToAnalytics) {
    PlayerData::SetHighestRoom(6);
    startScene(fixtureRooms(6), {fixtureRoom(1001)});
    openBigRoom(1);
    EXPECT_FALSE(shown(ui->timeGO));
    EXPECT_FALSE(shown(ui->timeFreezeButton));
    EXPECT_FALSE(shown(ui->skipButtons[0]));
    closePreview();
    EXPECT_FALSE(ui->IsStartCounting());
    ui->EndgameToMainMenu();
    EXPECT_TRUE(events("level_start").empty());
    EXPECT_TRUE(events("level_quit").empty());
}

TEST_F(LevelEndTest, ASkipWatchedCountsAsCompleted) {
    PlayerData::SetHighestRoom(4);
    startScene(fixtureRooms(6));
    openRoom(4);
    closePreview();
    // The tap only requests the ad and the level stays open. OnDoneSkip then ends it like a normal
    // completion: 100 gold, highest room from 4 to 5 and one level_complete.
    tapButton(ui->skipButtons[0]);
    EXPECT_EQ(Advertisements::TYPE_REWARD, 6);
    EXPECT_TRUE(asked("rewarded (6)"));
    EXPECT_FALSE(shown(ui->victoryCanvas));
    ui->OnDoneSkip();
    EXPECT_TRUE(shown(ui->victoryCanvas));
    EXPECT_EQ(PlayerData::HighestRoom(), 5);
    EXPECT_EQ(PlayerData::Gold(), 100);
    EXPECT_EQ(events("level_complete").size(), 1u);
}

TEST_F(LevelEndTest, TheTimeUpDeclineLeadsToTheLoseScreen) {
    PlayerData::SetHighestRoom(3);
    startScene(fixtureRooms(4));
    openRoom(3);
    closePreview();
    ui->timeUpCanvas->setActive(true);  // no code shows it; the scene may
    // Declining counts as a loss even with time left on the clock, and level_fail goes out exactly
    // once.
    tapButton(ui->noThanksTimeUpButton);
    EXPECT_FALSE(shown(ui->timeUpCanvas));
    EXPECT_TRUE(shown(ui->loseCanvas));
    EXPECT_EQ(events("level_fail").size(), 1u);
}

TEST_F(LevelEndTest, TheFeaturePopupLeadsToTheMenuWithoutAnInterstitial) {
    // Opens the first interstitial gate, so that the missing request below is not simply due to
    // the gate being closed. Room 2 is used because its first completion brings up popup 0.
    Common::is_first_inters_OK = true;
    PlayerData::SetHighestRoom(2);
    startScene(fixtureRooms(4));
    openRoom(2);
    closePreview();
    completeBySpace();
    ASSERT_TRUE(shown(ui->popTutorials[0]));
    engine::log::clearCaptured();
    tapButton(*ui->popTutorials[0]->getComponentInChildren<engine::Button>());
    EXPECT_FALSE(shown(ui->tutorialCanvas));
    EXPECT_TRUE(shown(ui->mainMenuCanvas));
    EXPECT_FALSE(asked("interstitial"));
    EXPECT_EQ(events("level_quit").size(), 1u);
}

TEST_F(LevelEndTest, ThePreviewShowsTheFinishedRoomAndItsControlStartsTheClock) {
    // This remote flag makes the preview ask for a forced MREC. The log is cleared before opening
    // and again before closing, so the request and the removal are each tied to their own step.
    Common::mrec_ad_popup_hint = true;
    PlayerData::SetHighestRoom(3);
    startScene(fixtureRooms(4));
    engine::log::clearCaptured();
    openRoom(3);
    EXPECT_TRUE(shown(ui->demoUI));
    EXPECT_EQ(ui->demoImage->sprite(), room().demoSprite);
    EXPECT_EQ(ui->demoImage->transform().sizeDelta(), room().demoSprite->size);  // at its native size
    EXPECT_TRUE(asked("mrec (forced)"));
    EXPECT_FALSE(ui->IsStartCounting());
    engine::log::clearCaptured();
    closePreview();
    EXPECT_TRUE(asked("mrec removal"));
    EXPECT_TRUE(ui->IsStartCounting());

    // The scene-bound removal keeps a forced MREC once, then removes it.
    engine::log::clearCaptured();
    // The first call finds the flag set, logs True, keeps the MREC and clears the flag. The second
    // call therefore logs False and requests the removal.
    ui->show_mrec = true;
    ui->OnDoneDestroyMRecAd();
    EXPECT_TRUE(logContains("show_mrecTrue"));
    EXPECT_FALSE(asked("mrec removal"));
    ui->OnDoneDestroyMRecAd();
    EXPECT_TRUE(logContains("show_mrecFalse"));
    EXPECT_TRUE(asked("mrec removal"));
}

}  // namespace
}  // namespace level_test

namespace level_test {
namespace {

// A kill at every write point of a level end, the store read back as the
// next launch reads it: the room is paid and counted together, or neither.
TEST_F(LevelEndTest, AKillAtAnyWritePointOfTheLevelEndLeavesItAllOrNone) {
    // Plays room 1 from fixed starting values, with the store cut off after killAt write points;
    // -1 means no cut. It returns how many write points the level end passed. Counting and cutting
    // start after the preview has closed, so the writes of the setup always go through and are not
    // counted.
    auto playRoomOneUpTo = [&](int killAt) {
        PlayerData::SetGold(1200);
        PlayerData::SetHighestRoom(1);
        PlayerData::SetHintNumber(0);
        startScene(fixtureRooms(3));
        openRoom(1);
        closePreview();
        const std::int64_t before = engine::prefs().writePoints();
        engine::prefs().killAfterWritePoints(killAt);
        completeBySpace();
        const std::int64_t passed = engine::prefs().writePoints() - before;
        dropScene();
        return passed;
    };
    // An uncut run first measures how many write points there are. The assertions make sure that
    // there is at least one and that the level end really raised the progress, or the loop below
    // would test nothing.
    const std::int64_t points = playRoomOneUpTo(-1);
    ASSERT_GT(points, 0);
    ASSERT_EQ(PlayerData::HighestRoom(), 2);
    // Both ends are included: 3 write points would give the cuts 0, 1, 2 and 3, from nothing
    // written to everything written.
    for (int at = 0; at <= points; ++at) {
        SCOPED_TRACE("killed at write point " + std::to_string(at) + " of " + std::to_string(points));
        engine::prefs().deleteAll();
        playRoomOneUpTo(at);
        // Reads the store afresh, so the checks see what survived the cut and not values still
        // held in memory.
        reopenPrefs();  // the next launch
        // Only two outcomes are allowed: 1200 gold, room 1 and no hint, or 1300 gold, room 2 and
        // one hint. A mixture such as 1300 gold with room 1 would let the player be paid again for
        // the same room.
        const bool none = PlayerData::Gold() == 1200 && PlayerData::HighestRoom() == 1 && PlayerData::HintNumber() == 0;
        const bool all = PlayerData::Gold() == 1300 && PlayerData::HighestRoom() == 2 && PlayerData::HintNumber() == 1;
        EXPECT_TRUE(none || all) << "gold " << PlayerData::Gold() << ", highest room " << PlayerData::HighestRoom()
                                 << ", hints " << PlayerData::HintNumber();
    }
}

}  // namespace
}  // namespace level_test

namespace level_test {
namespace {

// Stored numbers at or past their limits: sums and counters stop there.
TEST_F(LevelEndTest, GoldAndCountersAtTheirLimitsSaturateInsteadOfWrapping) {
    struct Case {
        const char* what;
        float storedGold;
        std::int64_t goldAfter;
    };
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    // The 64-bit maximum is about 9.22e18, so 1e19 and above end at that maximum. Near 9.2e18
    // neighbouring floats lie about 5.5e11 apart, so adding 100 rounds back to the same number.
    // The 1200 case shows that ordinary sums still work.
    const Case cases[] = {
        {"gold inf", std::numeric_limits<float>::infinity(), kMax},
        {"gold 1e19", 1e19f, kMax},
        // Near the top the float grid swallows the 100, as it always did.
        {"gold 9.2e18", 9.2e18f, static_cast<std::int64_t>(9.2e18f)},
        {"gold max float", std::numeric_limits<float>::max(), kMax},
        {"gold 1200", 1200.0f, 1300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written straight to the store as a float, because infinity and 1e19 do not fit the
        // whole-number gold that PlayerData works with.
        engine::prefs().setFloat("Gold", c.storedGold);
        PlayerData::SetHighestRoom(1);
        PlayerData::SetLevelCountForShowRate(std::numeric_limits<std::int32_t>::max());
        startScene(fixtureRooms(3));
        openRoom(1);
        // Opening a room must leave a counter that is already at the 32-bit maximum where it is;
        // one step further would wrap to a negative number.
        EXPECT_EQ(PlayerData::LevelCountForShowRate(), std::numeric_limits<std::int32_t>::max());
        closePreview();
        completeBySpace();
        // A wrapped sum would come out negative, so this check names that failure separately from
        // a merely wrong amount.
        EXPECT_GT(PlayerData::Gold(), 0);
        EXPECT_EQ(PlayerData::Gold(), c.goldAfter);
        dropScene();
    }
}

}  // namespace
}  // namespace level_test
