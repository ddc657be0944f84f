// The fixture's helpers, driven against the code-built probe scene.
#include <atomic>
#include <chrono>
#include <thread>

#include "ProbeScene.h"
#include "engine/harness/HarnessError.h"
#include "engine/harness/TestHarness.h"

namespace engine {
namespace {

using probe::Record;

class FixtureTest : public testing::HarnessFixture {
protected:
    // The records are static and still hold what an earlier test left, so they are cleared. The
    // loader is what knows the name "Probe", so this must have run by the time SetUp loads that
    // scene.
    void setUpGame(Harness&) override {
        Record::reset();
        probe::installProbeLoader();
    }
    void SetUp() override {
        HarnessFixture::SetUp();
        loadScene("Probe");
    }
    // Touch samples from frame `from` on.
    std::vector<probe::TouchSample> touchesSince(std::int64_t from) {
        std::vector<probe::TouchSample> out;
        for (auto& s : Record::touches)
            if (s.frame >= from) out.push_back(s);
        return out;
    }
};

TEST_F(FixtureTest, TapPressesAndReleasesAtTheObjectsScreenCentreInTwoFrames) {
    // Frames are run by the helper itself, so the press falls in the frame after the current one.
    std::int64_t f = Time::frameCount() + 1;
    tap("Root/Button");
    auto s = touchesSince(f);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].frame, f);
    EXPECT_EQ(s[0].touch.phase, TouchPhase::Began);
    EXPECT_EQ(s[0].touch.position, probe::kButtonPx);
    EXPECT_EQ(s[1].frame, f + 1);
    EXPECT_EQ(s[1].touch.phase, TouchPhase::Ended);
    EXPECT_EQ(s[1].touch.position, probe::kButtonPx);
}

TEST_F(FixtureTest, DragMovesInAStraightLineOverItsTimeAndReleasesAtTheTarget) {
    const Vec2 from = probe::kButtonPx, to{540, 960};  // the Label's centre
    std::int64_t f = Time::frameCount() + 1;
    drag("Root/Button", "Root/Label", 0.5);
    auto s = touchesSince(f);
    // 0.5 s at the 16667 us step is 30 moves, between the press and the release.
    ASSERT_EQ(s.size(), 32u);
    EXPECT_EQ(s.front().touch.phase, TouchPhase::Began);
    EXPECT_EQ(s.front().touch.position, from);
    // Leaves out the press and the release at the two ends and compares each move with the sample
    // before it.
    for (std::size_t i = 1; i + 1 < s.size(); ++i) {
        EXPECT_EQ(s[i].touch.phase, TouchPhase::Moved);
        EXPECT_EQ(s[i].frame, s[i - 1].frame + 1) << "one move per frame";
        // Moving from x 732 to 540 makes 192 px over 30 moves, so x has to fall; the small
        // allowance is for rounding.
        EXPECT_LT(s[i].touch.position.x, s[i - 1].touch.position.x + 1e-3f) << "heading for the target";
    }
    // The last move already reaches the target, and the release follows there in a frame of its
    // own.
    EXPECT_EQ(s[s.size() - 2].touch.position, to);
    EXPECT_EQ(s.back().touch.phase, TouchPhase::Ended);
    EXPECT_EQ(s.back().touch.position, to);
}

TEST_F(FixtureTest, SeveralFingersAreDownTogether) {
    press(Vec2{100, 100}, 0);
    press(Vec2{900, 1500}, 1);
    EXPECT_EQ(Input::touchCount(), 2);
    // Finger 1 moves and lifts while finger 0 stays down, so a finger number must stay tied to its
    // own touch.
    move(Vec2{200, 300}, 1);
    release(1);
    release(0);
    // An ended touch may still be counted in the frame that ends it, so one more frame passes
    // before zero is expected.
    step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_THROW(release(0), HarnessError) << "nothing is down any more";
}

TEST_F(FixtureTest, LookupsFailWithTheReason) {
    struct Case {
        std::function<void()> act;
        std::string message;
    };
    const std::vector<Case> cases = {
        {[&] { find("Root/Nope"); }, "no object at Root/Nope"},
        {[&] { tap("Root/Hidden"); }, "Root/Hidden is inactive"},
        {[&] { tap("Root/Far"); }, "Root/Far is off screen"},
        {[&] { text("Root/Button"); }, "Root/Button holds no text"},
        {[&] { key("Sideways"); }, "unknown key \"Sideways\""},
    };
    // The message is searched as well as the type caught, because a helper could fail for some
    // other reason and still throw the same error.
    for (auto& c : cases) {
        try {
            c.act();
            ADD_FAILURE() << "no error for: " << c.message;
        } catch (const HarnessError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // A missing object is an ordinary answer here, null, where find throws.
    EXPECT_EQ(tryFind("Root/Nope"), nullptr);
    EXPECT_NE(tryFind("/Root/Hidden"), nullptr) << "inactive objects are found, a leading / is fine";
    EXPECT_EQ(text("Root/Label"), "Hello");
    EXPECT_EQ(text("Root"), "Hello") << "a text below the object counts";
}

TEST_F(FixtureTest, WaitsRunFramesOnTheirOwnClock) {
    Time::setTimeScale(0.5f);
    std::int64_t game0 = Time::gameMicros(), real0 = Time::realMicros();
    waitSeconds(1);
    // The wait ends with the first frame at or past one second of game time, so it overshoots by
    // less than a step.
    EXPECT_GE(Time::gameMicros() - game0, 1'000'000);
    EXPECT_LT(Time::gameMicros() - game0, 1'000'000 + 16'667);
    EXPECT_GE(Time::realMicros() - real0, 2'000'000) << "half speed: twice the real time";

    Time::setTimeScale(0);
    std::int64_t frames0 = Time::frameCount();
    // Goes by real time and so still ends at scale zero: 59 steps of 16667 us are 983353 us, and
    // the sixtieth brings it to 1000020.
    waitReal(1);
    EXPECT_EQ(Time::frameCount() - frames0, 60);
    // An error is needed here, since a wait on stopped game time would never end.
    EXPECT_THROW(waitSeconds(1), HarnessError) << "game time stands still";
}

TEST_F(FixtureTest, TheWallClockMovesWithoutFrames) {
    std::int64_t frames0 = Time::frameCount();
    DateTime before = engine().wallClock().utc();
    advanceClock(2 * 86400);
    DateTime after = engine().wallClock().utc();
    EXPECT_EQ(Time::frameCount(), frames0);
    // Adding 7 keeps the difference from going negative over the end of a week: from day 6 to day
    // 1 it is (1 - 6 + 7) % 7 = 2.
    EXPECT_EQ((after.dayOfWeek - before.dayOfWeek + 7) % 7, 2);
    EXPECT_EQ(after.hour, before.hour);
}

TEST_F(FixtureTest, BackgroundAndForegroundReachThePauseHooks) {
    background();
    foreground();
    // The hook gets true on the way out and false on the way back, once each.
    EXPECT_EQ(Record::pauses, (std::vector<bool>{true, false}));
}

TEST_F(FixtureTest, KeysArePressedAndReleased) {
    key("Space");
    keyDown("Escape");
    keyUp("Escape");
    // A key is recorded in the frame it goes down, so Space appears once although key() also
    // releases it.
    EXPECT_EQ(Record::keysDown, (std::vector<std::string>{"Space", "Escape"}));
    EXPECT_FALSE(engine().input().keyHeld(Key::Escape));
}

TEST_F(FixtureTest, WaitForWorkersHandsEveryCompletionToTheMainThread) {
    std::vector<std::string> done;  // touched on the main thread only
    // The sleeps keep both jobs unfinished for a while, so a wait that returned too early would
    // leave the list short.
    engine().runOnWorker([this, &done] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        engine().post([this, &done] {
            done.push_back("first");
            // A completion that hands more work on.
            engine().runOnWorker([this, &done] {
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                engine().post([&done] { done.push_back("second"); });
            });
        });
    });
    // One round is not enough: the first completion starts another job from the main thread, and
    // that job posts a completion too. The wait must also outlast them all because they write to
    // the local list by reference.
    waitForWorkers();
    EXPECT_EQ(done, (std::vector<std::string>{"first", "second"}));
}

TEST_F(FixtureTest, PrefsSurviveAReopen) {
    prefs().setInt("HighestRoom", 4);
    reopenPrefs();
    EXPECT_EQ(prefs().getInt("HighestRoom"), 4);
    // This line was logged before the test body began, so the captured log reaches back to the
    // start of the harness.
    EXPECT_TRUE(logContains("Sticker Rooms starting"));
}

}  // namespace
}  // namespace engine
