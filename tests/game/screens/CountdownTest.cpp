// The level countdown and the time freeze, through real frames.
#include <gtest/gtest.h>

#include <filesystem>

#include "LevelFixture.h"
#include "engine/harness/DevKeys.h"
#include "game/state/ColorDefine.h"

namespace level_test {
namespace {

using Utilities::Common;

class CountdownTest : public LevelFixture {
protected:
    // Opens room n as the highest room reached (so it is played, not shown finished).
    void play(int n, int rooms = 25) {
        PlayerData::SetHighestRoom(n);
        startScene(fixtureRooms(rooms));
        openRoom(n);
    }
    bool running(float before) { return ui->Counter() < before; }
};

TEST_F(CountdownTest, LabelsFollowTheTimeTable) {
    struct Case {
        int room;
        int tableEntries;  // -1: the table as the game built it
        bool timerShown;
        const char* afterSetUp;
        const char* afterOneFrame;
    };
    const Case cases[] = {
        {1, -1, false, "05:00", "05:00"},  // rooms 1 and 2 never run
        {3, -1, true, "03:00", "02:59"},
        {11, -1, true, "04:00", "03:59"},
        {21, -1, true, "05:00", "04:59"},
        {3, 2, true, "05:00", "04:59"},  // no entry for the room (last: it cuts the table)
    };
    startScene(fixtureRooms(25));
    for (const Case& c : cases) {
        SCOPED_TRACE("room " + std::to_string(c.room) + " entries " + std::to_string(c.tableEntries));
        PlayerData::SetHighestRoom(c.room);  // played, not shown finished
        if (c.tableEntries >= 0) gm->timeLimit.levelTimes.resize(c.tableEntries);
        openRoom(c.room);
        EXPECT_EQ(shown(ui->timeGO), c.timerShown);
        EXPECT_EQ(timerText(), c.afterSetUp);
        closePreview();
        EXPECT_EQ(timerText(), c.afterOneFrame);
        ui->BackToMainMenu(false);
        step();
    }
}

TEST_F(CountdownTest, LeftTimeReadsInWholeSeconds) {
    play(3);
    closePreview();
    ui->SetCounter(59.5f + float(engine::Time::deltaTime()));
    step();
    EXPECT_EQ(timerText(), "00:59");
    ui->SetCounter(0.4f + float(engine::Time::deltaTime()));
    step();
    EXPECT_EQ(timerText(), "00:00");
    EXPECT_TRUE(ui->IsStartCounting());  // not yet exactly zero
}

TEST_F(CountdownTest, NothingRunsBeforeThePreviewIsClosed) {
    play(3);
    waitSeconds(2);
    EXPECT_EQ(timerText(), "03:00");
    EXPECT_FALSE(ui->IsStartCounting());
}

// A half-second frame: 1/10 s steps at five times the speed.
class CountdownCoarseStepTest : public CountdownTest {
protected:
    void configure(engine::HarnessOptions& options) override { options.stepUs = 100000; }
};

TEST_F(CountdownCoarseStepTest, TimeUpAtZeroLosesOnceInThatFrame) {
    play(3);
    closePreview();
    engine::Time::setTimeScale(5);
    ui->SetCounter(0.4f);
    step();
    EXPECT_EQ(ui->Counter(), 0.0f);
    EXPECT_EQ(timerText(), "00:00");
    EXPECT_FALSE(ui->IsStartCounting());
    ASSERT_EQ(events("level_fail").size(), 1u);
    EXPECT_EQ(std::get<double>(events("level_fail")[0].find("time_spent")->value), 0.0);
    EXPECT_TRUE(shown(ui->loseCanvas));  // at the end of that same frame
    step(10);
    EXPECT_EQ(events("level_fail").size(), 1u);
    engine::Time::setTimeScale(1);
}

TEST_F(CountdownTest, AFreezeHoldsTheClockInItsColourAndEndsOnTime) {
    PlayerData::SetTimeFreezeNumber(1);
    play(7);
    closePreview();
    EXPECT_EQ(timeText->color(), ColorDefine::TimeRun);
    tapButton(ui->timeFreezeButton);
    EXPECT_EQ(PlayerData::TimeFreezeNumber(), 0);
    EXPECT_EQ(timeText->color(), ColorDefine::TimeFreeze);
    EXPECT_FALSE(ui->timeFreezeButton->interactable());
    const float held = ui->Counter();
    const std::string label = timerText();

    // 30 s of scaled frames: the clock stands still in every one, the last
    // included. The click's own frame counts the first 1/60 s.
    int frames = 1;
    while (ui->isTimeFreezing && frames < 4000) {
        step();
        ++frames;
        ASSERT_EQ(ui->Counter(), held);
    }
    EXPECT_EQ(frames, 1800);  // 30 s at 1/60 s: the 1800th frame brings it to zero
    EXPECT_EQ(timerText(), label);
    EXPECT_EQ(timeText->color(), ColorDefine::TimeRun);
    EXPECT_TRUE(ui->timeFreezeButton->interactable());  // the highest room is above 6
    step();
    EXPECT_NEAR(ui->Counter(), held - engine::Time::deltaTime(), 1e-4);
}

TEST_F(CountdownTest, AFreezeOnThePreviewRunsOutWithTheClockStillStopped) {
    play(6);
    ui->OnDoneUseTimeFreeze();  // a watched ad's reward (code 2)
    waitSeconds(31);
    EXPECT_FALSE(ui->isTimeFreezing);
    EXPECT_EQ(timerText(), "03:00");
    // At 6 the freeze is still locked: its end does not open the button.
    EXPECT_FALSE(ui->timeFreezeButton->interactable());
}

TEST_F(CountdownTest, PausesHoldTheClockAndTheFreeze) {
    struct Case {
        const char* what;
        std::function<void()> pause, resume;
    };
    const std::vector<Case> cases = {
        {"ad break", [this] { ui->isAdBreak = true; }, [this] { ui->isAdBreak = false; }},
        {"mediation ad on screen", [this] { adManager->IsShowingAd = true; },
         [this] { adManager->IsShowingAd = false; }},
        {"time scale 0 (in-game settings)", [this] { ui->OpenIngameSettings(); }, [this] { ui->CloseIngameSettings(); }},
    };
    PlayerData::SetTimeFreezeNumber(5);
    play(7);
    closePreview();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.pause();
        float before = ui->Counter();
        waitReal(1);
        EXPECT_EQ(ui->Counter(), before);
        c.resume();
        waitReal(0.5);
        EXPECT_LT(ui->Counter(), before);

        ui->OnDoneUseTimeFreeze();
        step();
        c.pause();
        waitReal(40);
        EXPECT_TRUE(ui->isTimeFreezing);  // the freeze does not run out either
        c.resume();
        waitSeconds(31);
        EXPECT_FALSE(ui->isTimeFreezing);
    }
}

TEST_F(CountdownTest, WithoutAMediationManagerNoAdIsShowing) {
    play(3);
    closePreview();
    engine::destroy(&adManager->gameObject());
    step();
    ASSERT_EQ(KORM::AdManager::Existing(), nullptr);
    const float before = ui->Counter();
    waitSeconds(1);
    EXPECT_NEAR(ui->Counter(), before - 1, 0.05);
}

TEST_F(CountdownTest, AFinishedRoomNeverRunsItsClock) {
    // Room 3 below the highest room opens finished; pressing the preview's
    // control during the finished-room slide must not start a countdown.
    PlayerData::SetHighestRoom(5);
    startScene(fixtureRooms(5));
    openRoom(3);
    closePreview();
    EXPECT_FALSE(ui->IsStartCounting());
    waitReal(1);  // the slide, then the fill and the finished view
    EXPECT_TRUE(shown(ui->replayButtons[2]));
    EXPECT_FALSE(shown(ui->timeGO));
    waitSeconds(200);
    EXPECT_FALSE(shown(ui->loseCanvas));
    EXPECT_TRUE(events("level_fail").empty());
}

TEST_F(CountdownTest, HidingThePlayControlsOfAFinishedRoomStopsARunningClock) {
    play(3);
    closePreview();
    ASSERT_TRUE(ui->IsStartCounting());
    ui->HideGamePlayUI();
    EXPECT_FALSE(ui->IsStartCounting());
    waitSeconds(200);
    EXPECT_TRUE(events("level_fail").empty());
}

TEST_F(CountdownTest, TheFirstPlayOverlayGoesAtTheFirstTouchForGood) {
    play(1);
    EXPECT_TRUE(shown(ui->tutorial));
    closePreview();
    EXPECT_FALSE(shown(ui->tutorial));
    EXPECT_EQ(PlayerData::IsFirstTimeCheckTutorialDisplay(), 0);
}

TEST_F(CountdownTest, HeldPWritesACaptureEveryFrameOnlyWithDeveloperKeys) {
    namespace fs = std::filesystem;
    play(3);
    const fs::path folder = dataDir() / "Screenshots";
    auto captures = [&] {
        int n = 0;
        std::error_code ec;
        for (auto& e : fs::directory_iterator(folder, ec))
            if (e.path().extension() == ".png") ++n;
        return n;
    };
    keyDown("P");
    step(2);
    keyUp("P");
    EXPECT_EQ(captures(), 0);

    engine::setDevKeysEnabled(true);
    adManager->IsShowingAd = true;  // an ad on screen does not stop it
    keyDown("P");  // held for this frame and the next three
    step(3);
    keyUp("P");
    step(2);
    EXPECT_EQ(captures(), 4);
    adManager->IsShowingAd = false;
}

}  // namespace
}  // namespace level_test
