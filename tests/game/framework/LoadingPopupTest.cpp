/*
 * Exercises a loading bar that fills over a set game time, or finishes early once its numbered
 * conditions are all reported, and then hides its popup and runs its callbacks. makeLoading builds
 * the popup, bar, percent label and manager; loading begins on the first frame with autoStart, or
 * else with Init. Callbacks added while the bar is running wait for the end, and those added when
 * it is nearly or fully done run inside the call that adds them.
 */
#include "game/framework/LoadingManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "FrameworkFixture.h"

namespace {

class LoadingPopupTest : public framework_test::FrameworkFixture {
protected:
    KORM::LoadingManager& makeLoading(float seconds, int conditions, bool autoStart = true) {
        auto& canvas = makeCanvas();
        auto& popup = makeRect(canvas, "Loading", {}, {1080, 1920});
        // Inactive until the manager's fields are set, so that it does not start with an empty bar
        // or label reference.
        popup.setActive(false);
        auto& bar = makeRect(popup, "Bar", {0, 0}, {800, 60}).addComponent<engine::Slider>();
        // With a maximum of 100 the bar's value is the percentage, which lets the tests compare it
        // directly with the label.
        bar.setMaxValue(100);
        auto& label = makeText(popup, "Percent");
        auto& m = popup.addComponent<KORM::LoadingManager>();
        m._maxTimeLoading = seconds;
        m._numberCondition = conditions;
        m._isLoadingAutoStart = autoStart;
        m._loadingPopUp.reset(&popup);
        m._loading.reset(&bar);
        m._loadingText.reset(&label);
        popup.setActive(true);
        return m;
    }
    float value() { return find("Canvas/Loading/Bar")->getComponent<engine::Slider>()->value(); }
    bool shown() { return find("Canvas/Loading")->activeSelf(); }

    // The framework's lines, in the order written.
    static std::vector<std::string> lines() {
        std::vector<std::string> out;
        for (auto& e : engine::log::captured())
            if (e.text.rfind("[3rdLib]==> ", 0) == 0) out.push_back(e.text);
        return out;
    }
};

TEST_F(LoadingPopupTest, FillsInGameTimeAndFinishesEarlyWhenEveryConditionIsMet) {
    auto& m = makeLoading(5, 2);
    std::vector<bool> flagsSeen;
    int done = 0;
    step();  // started on its first frame
    m.AddOnDoneLoading([&](const std::vector<bool>& flags) {
        flagsSeen = flags;
        ++done;
    });
    waitSeconds(2.5);
    // 2.5 of 5 seconds is 50 percent. At 60 frames a second one frame adds about 0.33, so the
    // tolerance of 0.5 allows for a frame either way.
    EXPECT_NEAR(value(), 50, 0.5);
    EXPECT_EQ(text("Canvas/Loading/Percent"), fmt::format("{:.1f}%", value()));

    engine::Time::setTimeScale(0);
    const float frozen = value();
    // A full second of real time passes without moving the bar, which shows that it is fed by game
    // time.
    waitReal(1);
    EXPECT_EQ(value(), frozen);
    engine::Time::setTimeScale(1);

    // With two conditions the valid ids are 0 and 1. The 5 logs an error but still returns the
    // manager, so the chain goes on and id 1 completes the set.
    m.DoneCondition(0).DoneCondition(5).DoneCondition(1);
    // About half the fill time is still left, so a bar at 100 after a quarter of a second must
    // come from the early finish.
    waitSeconds(0.25);
    EXPECT_EQ(value(), 100);
    EXPECT_EQ(text("Canvas/Loading/Percent"), "100.0%");
    EXPECT_FALSE(shown());
    EXPECT_EQ(done, 1);
    EXPECT_EQ(flagsSeen, (std::vector<bool>{true, true}));
    m.DoneCondition(0);
    // Valid reports write no line of their own. The error for id 5 comes first, the three lines of
    // the early finish follow, and the last comes from the report made after the end.
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "[3rdLib]==> ID condition not exist, check number of conditon on inspector! <==",
                           "[3rdLib]==> All condition is done! Stop loading! <==",
                           "[3rdLib]==> Force stop loading! <==",
                           "[3rdLib]==> Loading Done! <==",
                           "[3rdLib]==> Loading already stop, maybe check your game flow! <==",
                       }));
    EXPECT_TRUE(engine::log::contains("[3rdLib]==> Loading already stop", engine::LogLevel::Warning));
}

TEST_F(LoadingPopupTest, WithoutConditionsEveryReportIsAnErrorAndTheBarTakesItsWholeTime) {
    auto& m = makeLoading(2, 0);
    step();
    // With no conditions even id 0 is out of range. An empty set does not count as all met either,
    // or the popup would be gone before the 1.5 second check.
    m.DoneCondition(0);
    EXPECT_TRUE(engine::log::contains("[3rdLib]==> ID condition not exist", engine::LogLevel::Error));
    waitSeconds(1.5);
    EXPECT_TRUE(shown());
    waitSeconds(0.6);
    EXPECT_FALSE(shown());
}

TEST_F(LoadingPopupTest, ALateCallbackRunsAtOnceAndAThrowingOneIsLogged) {
    auto& m = makeLoading(1, 0, false);
    // The exception is caught and logged with its message, and the popup is still hidden.
    m.Init([](const std::vector<bool>&) { throw std::runtime_error("caller broke"); });
    waitSeconds(1.1);
    EXPECT_FALSE(shown());
    EXPECT_TRUE(logContains("[3rdLib]==> Callback ondone loading error: caller broke <=="));
    bool late = false;
    m.AddOnDoneLoading([&](const std::vector<bool>&) { late = true; });
    // Checked without a step in between, since the callback has to run inside AddOnDoneLoading
    // itself.
    EXPECT_TRUE(late);
    EXPECT_EQ(engine::log::count("[3rdLib]==> Loading Done! <=="), 1u);
}

TEST_F(LoadingPopupTest, PastNinetyNineALateCallbackRunsAtOnceAndNotAgainAtTheEnd) {
    auto& m = makeLoading(5, 1);
    step();
    while (value() < 99) step();
    // A frame adds about 0.33 here, so the loop leaves the bar between 99 and 100. If it were
    // already full, the test would repeat the case of a finished bar.
    ASSERT_LT(value(), 100);
    int late = 0;
    m.AddOnDoneLoading([&](const std::vector<bool>&) { ++late; });
    EXPECT_EQ(late, 1);
    m.DoneCondition(0);  // too late to count
    waitSeconds(0.5);
    EXPECT_FALSE(shown());
    EXPECT_EQ(late, 1);
    // The report near the end is not recorded, so the flag stays false although the id was valid.
    EXPECT_EQ(m._conditionDone, (std::vector<bool>{false}));
}

// A scene that leaves the fill time at zero: the bar fills at the first step
// of game time and is never poisoned by 0 / 0 (no gain before Init, none
// while the game is frozen).
TEST_F(LoadingPopupTest, AZeroFillTimeFillsAtTheFirstStepOfGameTime) {
    auto& m = makeLoading(0, 0, false);
    step(2);
    EXPECT_EQ(text("Canvas/Loading/Percent"), "0.0%");
    int done = 0;
    engine::Time::setTimeScale(0);
    m.Init([&](const std::vector<bool>&) { ++done; });
    // Loading has begun but no game time passes, so elapsed and fill time are both zero; the label
    // must still read 0.0%.
    waitReal(0.1);
    EXPECT_EQ(text("Canvas/Loading/Percent"), "0.0%");
    EXPECT_EQ(done, 0);
    engine::Time::setTimeScale(1);
    // One frame of game time is enough to fill the bar, run the callback and hide the popup.
    step();
    EXPECT_EQ(value(), 100);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(shown());
}

}  // namespace
