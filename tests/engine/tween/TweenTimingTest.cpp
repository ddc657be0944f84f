/*
 * Pins down when tweens start, move, finish and call back, by stepping the engine in frames of
 * known length and reading values afterwards. Tweens are created between frames or inside a
 * callback, and they first move in a later tween pass, in the order they were created. With linear
 * easing the expected value is simply the share of the length that has passed. Values on the way
 * are compared with a tolerance, but end values must match exactly.
 */
#include <vector>

#include "TweenFixture.h"

namespace engine::test {
namespace {

constexpr std::int64_t kTenth = 100'000;  // a 0.1 s step keeps the arithmetic readable

class TweenTimingTest : public TweenFixture {};

TEST_F(TweenTimingTest, StartValueIsReadWhenTheDelayIsOverAndLeftOverTimeCounts) {
    auto& go = object("A");
    tween::move(go.transform(), {10, 0, 0}, 1.0f).setDelay(0.55f).setEase(Ease::Linear);
    step(3, kTenth);
    EXPECT_EQ(x(go), 0);  // nothing applied during the delay
    // Moved during the delay on purpose: a start value read at creation would be 0 and would pull
    // the object back.
    go.transform().setPosition({4, 0, 0});
    step(2, kTenth);
    EXPECT_EQ(x(go), 4);
    step(1, kTenth);  // the delay ends 0.05 s into this frame
    // Six frames are 0.6 s, and 0.6 - 0.55 leaves 0.05 s of movement: 4 + 6 * 0.05 = 4.3. Dropping
    // the remainder would leave it at 4.
    EXPECT_NEAR(x(go), 4 + 6 * 0.05f, 1e-4);
    step(1, kTenth);
    EXPECT_NEAR(x(go), 4 + 6 * 0.15f, 1e-4);
}

TEST_F(TweenTimingTest, CompletesInTheFrameTheTimeReachesTheLengthWithTheExactEndThenTheCallback) {
    auto& go = object("A", {0.1f, 0, 0});
    std::vector<std::int64_t> calledAt;
    float seen = 0;
    auto h = tween::move(go.transform(), {0.7f, 0.3f, 0}, 0.5f).onComplete([&] {
        calledAt.push_back(Time::frameCount());
        // Taken inside the callback to prove that the end value is applied before the callback
        // runs.
        seen = x(go);
    });
    EXPECT_TRUE(calledAt.empty());
    step(29);  // 29 x 16667 us is short of 0.5 s
    EXPECT_TRUE(calledAt.empty());
    EXPECT_NE(x(go), 0.7f);
    EXPECT_TRUE(h.isActive());
    // Frame 30 brings the total to 500010 us, just past the length.
    step();
    EXPECT_EQ(calledAt, (std::vector<std::int64_t>{30}));
    EXPECT_EQ(seen, 0.7f);
    EXPECT_EQ(go.transform().position(), (Vec3{0.7f, 0.3f, 0}));
    EXPECT_FALSE(h.isActive());
    // More frames, to show that the callback does not fire again.
    step(3);
    EXPECT_EQ(calledAt.size(), 1u);
}

TEST_F(TweenTimingTest, ZeroLengthCompletesAtTheNextTweenPassNeverInsideTheCreatingCall) {
    auto& go = object("A");
    std::vector<std::string> order;
    auto& runner = go.addComponent<RunInUpdate>();
    // The runner empties fn before it calls it, so this body runs in the first frame only.
    runner.fn = [&] {
        tween::move(go.transform(), {5, 0, 0}, 0).onComplete([&] {
            order.push_back("first@" + std::to_string(Time::frameCount()));
            // Created inside the pass: runs in the next one.
            tween::move(go.transform(), {9, 0, 0}, 0).onComplete([&] {
                order.push_back("second@" + std::to_string(Time::frameCount()));
            });
            order.push_back("created second");
        });
        // This entry comes first in the list, which shows that even a zero length does not
        // complete inside the call that creates it.
        order.push_back("created first");
    };
    step();  // frame 1: created in update, completed in this frame's tween pass
    // No "second" entry yet: a tween created during a pass waits for the next one, even with
    // nothing left to run.
    EXPECT_EQ(order, (std::vector<std::string>{"created first", "first@1", "created second"}));
    EXPECT_EQ(x(go), 5);
    step();
    EXPECT_EQ(order.back(), "second@2");
    EXPECT_EQ(x(go), 9);
}

TEST_F(TweenTimingTest, KillStopsWithoutCompletingAndADeadHandleIsHarmless) {
    auto& go = object("A");
    bool called = false;
    auto h = tween::move(go.transform(), {10, 0, 0}, 1.0f).setEase(Ease::Linear).onComplete([&] { called = true; });
    step(3, kTenth);
    float at = x(go);
    h.kill();
    EXPECT_FALSE(h.isActive());
    // Two more seconds, well beyond the length, so a tween that was still alive would have
    // finished and set called.
    step(20, kTenth);
    EXPECT_FALSE(called);
    EXPECT_EQ(x(go), at);
    // Calls on a dead handle, or on an empty one, must change nothing.
    h.kill();
    h.restart();
    h.playForward();
    TweenHandle{}.kill();
    EXPECT_FALSE(TweenHandle{}.isActive());
    step(20, kTenth);
    EXPECT_EQ(x(go), at);

    // Killed by an earlier tween's callback in the same pass: it does not move in it.
    auto& b = object("B");
    TweenHandle victim;
    // The order of creation matters: this tween has to run before the victim in the pass. The
    // handle is captured by reference because it is assigned only on the next line.
    tween::move(go.transform(), {0, 0, 0}, 0.2f).onComplete([&victim] { victim.kill(); });
    victim = tween::move(b.transform(), {10, 0, 0}, 1.0f).setEase(Ease::Linear);
    step(1, kTenth);
    float bAt = x(b);
    EXPECT_GT(bAt, 0);
    // The first of these frames completes the 0.2 s tween, whose callback kills the victim before
    // its turn, so B stays where frame one left it.
    step(5, kTenth);
    EXPECT_EQ(x(b), bAt);
    EXPECT_EQ(TweenService::get().activeCount(), 0u);
}

TEST_F(TweenTimingTest, LoopsRestartOrGoBackAndForthCarryingLeftOverTime) {
    // 0 -> 10 over 0.05 s, linear, stepped by 0.02 s.
    struct Case {
        LoopType type;
        int loops;
        int frames;
        float expected;
        bool done;
    };
    // A cycle lasts two and a half frames, so it often ends inside a frame and the rest must carry
    // over. In the last row 101 frames are 2.02 s: 40 whole cycles, then 0.02 s into a forward
    // one, which gives 4.
    const Case cases[] = {
        {LoopType::Restart, 3, 3, 2, false},   // 0.06 s: 0.01 into cycle 2
        {LoopType::Yoyo, 3, 3, 8, false},      // cycle 2 runs back: 0.01 from its start is 8
        {LoopType::Restart, 3, 5, 0, false},   // 0.10 s: cycle 3 begins at the start
        {LoopType::Yoyo, 3, 6, 4, false},      // 0.12 s: cycle 3 forward again, 0.02 in
        {LoopType::Restart, 3, 8, 10, true},   // 0.16 s >= 0.15 s: exact end
        {LoopType::Yoyo, 3, 8, 10, true},      // odd cycle count ends at the end
        {LoopType::Yoyo, 2, 5, 0, true},       // even count ends back at the start
        {LoopType::Restart, -1, 100, 0, false},  // 2 s = 40 whole cycles, endless
        {LoopType::Yoyo, -1, 101, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << loopTypeName(c.type) << " loops " << c.loops << " frames " << c.frames);
        auto& go = object("A");
        bool done = false;
        auto h = tween::move(go.transform(), {10, 0, 0}, 0.05f)
                     .setEase(Ease::Linear)
                     .setLoops(c.loops, c.type)
                     .onComplete([&] { done = true; });
        step(c.frames, 20'000);
        EXPECT_NEAR(x(go), c.expected, 1e-4);
        EXPECT_EQ(done, c.done);
        // The endless cases never complete, so the tween is stopped by hand before the next case.
        h.kill();
        destroy(&go);
        step();
    }
}

TEST_F(TweenTimingTest, ScaledTweensStandStillAtTimeScaleZeroUnscaledOnesRun) {
    auto& a = object("Scaled");
    auto& b = object("Unscaled");
    bool aDone = false, bDone = false;
    tween::move(a.transform(), {10, 0, 0}, 0.5f).setDelay(0.1f).onComplete([&] { aDone = true; });
    tween::move(b.transform(), {10, 0, 0}, 0.5f).setDelay(0.1f).setIgnoreTimeScale().onComplete([&] { bDone = true; });
    Time::setTimeScale(0);
    // 60 frames are about 1 s of real time, more than the 0.6 s of delay and movement together.
    step(60);
    EXPECT_EQ(x(a), 0);
    EXPECT_FALSE(aDone);
    EXPECT_TRUE(bDone);
    EXPECT_EQ(x(b), 10);
    Time::setTimeScale(1);
    // 36 frames are 600012 us, just enough for the scaled tween's full delay and length.
    step(36);
    EXPECT_TRUE(aDone);
}

TEST_F(TweenTimingTest, DestroyedTargetDropsItsTweenSilently) {
    auto& go = object("A");
    bool called = false;
    auto h = tween::scale(go.transform(), 2.0f, 1.0f).onComplete([&] { called = true; });
    // Neither accessor touches the object, so the last argument is the only thing that ties this
    // tween to it.
    auto g = tween::to<float>([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f, &go);
    step(10);
    destroy(&go);
    step(100);
    EXPECT_FALSE(called);
    EXPECT_FALSE(h.isActive());
    EXPECT_FALSE(g.isActive());
    // Dropping the tweens must not log anything above Info.
    for (auto& e : log::captured()) EXPECT_EQ(e.level, LogLevel::Info) << e.text;
    EXPECT_EQ(TweenService::get().activeCount(), 0u);
}

TEST_F(TweenTimingTest, TwoTweensOnOnePropertyBothRunAndTheLaterWins) {
    auto& go = object("A");
    int completions = 0;
    tween::move(go.transform(), {10, 0, 0}, 1.0f).setEase(Ease::Linear).onComplete([&] { ++completions; });
    tween::move(go.transform(), {-10, 0, 0}, 2.0f).setEase(Ease::Linear).onComplete([&] { ++completions; });
    step(1, kTenth);
    // The earlier one moved to 1; the later one read that as its start and moved on from it.
    EXPECT_NEAR(x(go), 1 + (-10 - 1) * 0.05f, 1e-4);
    // After 2.1 s both are done. The first had set 10 at its end, yet the second goes on to -10.
    step(20, kTenth);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(x(go), -10);
}

TEST_F(TweenTimingTest, GenericTweenDrivesAnyValueThroughItsAccessors) {
    Vec2 v{1, 2};
    bool done = false;
    // The getter supplies the start value (1, 2), so half-way to (3, -2) is (2, 0). Both lambdas
    // refer to the local v, which must outlive the tween.
    tween::to<Vec2>([&] { return v; }, [&](Vec2 n) { v = n; }, Vec2{3, -2}, 0.2f)
        .setEase(Ease::Linear)
        .onComplete([&] { done = true; });
    step(1, kTenth);
    EXPECT_NEAR(v.x, 2, 1e-5);
    EXPECT_NEAR(v.y, 0, 1e-5);
    step(1, kTenth);
    EXPECT_TRUE(done);
    EXPECT_EQ(v, (Vec2{3, -2}));
}

}  // namespace
}  // namespace engine::test
