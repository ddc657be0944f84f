/*
 * Checks the two kinds of coroutine in the engine: routines, which are started on a component and
 * stop with it, and tasks, which start at once and wait for delays or completions. Small
 * coroutines write a word to a log after a wait, so the log's length and last entry show how far
 * they have got. The fixture empties the log and makes a new host component before a test starts.
 * A step is about 16.7 ms, which lets the tests pin a wait to the frame in which it ends.
 */
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Task.h"
#include "engine/core/TypeBuilder.h"

namespace engine::test {
namespace {

class Host : public Component {
    SR_COMPONENT(Host)
};

}  // namespace
SR_REGISTER(Host, Component, "RoutineHost") {}
namespace {

std::vector<std::string> g_log;

Routine waits(float game, float real) {
    g_log.push_back("begin");
    co_await wait::seconds(game);
    g_log.push_back("game");
    co_await wait::realtime(real);
    g_log.push_back("real");
}

// Keeps a reference, so the caller's bool must outlive the routine; the condition reads its
// current value at each check.
Routine untilFlag(const bool& flag) {
    co_await wait::until([&] { return flag; });
    g_log.push_back("flag");
}

Routine nested(Host& h) {
    // The inner routine runs to its first wait inside this call, so "begin" is logged before the
    // outer one suspends.
    auto inner = h.startRoutine(waits(0.0f, 0.05f));
    co_await wait::routine(inner);
    g_log.push_back("outer");
}

class RoutineTaskTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        g_log.clear();
        host = &GameObject::create("H").addComponent<Host>();
    }
    Host* host = nullptr;
};

TEST_F(RoutineTaskTest, StartRunsToTheFirstWaitSynchronously) {
    host->startRoutine(waits(1, 1));
    EXPECT_EQ(g_log, (std::vector<std::string>{"begin"}));
}

TEST_F(RoutineTaskTest, GameTimeStandsStillAtTimeScaleZeroButRealTimeRuns) {
    host->startRoutine(waits(0.5f, 0.5f));
    Time::setTimeScale(0);
    // Real time spent at scale zero earns nothing towards the game wait, which still needs its
    // full 0.5 s afterwards.
    step(60);  // a second of real time, no game time
    EXPECT_EQ(g_log.size(), 1u);
    Time::setTimeScale(1);
    step(29);  // 0.483 s
    EXPECT_EQ(g_log.size(), 1u);
    step(1);  // 0.500 s: the frame whose accumulated game time reaches the wait
    EXPECT_EQ(g_log.back(), "game");
    // With game time stopped again, the second wait can end on real time alone: 30 frames are
    // another 0.5 s.
    Time::setTimeScale(0);
    step(30);
    EXPECT_EQ(g_log.back(), "real");
}

TEST_F(RoutineTaskTest, UntilIsCheckedAtTheYieldAndOncePerFrame) {
    bool flag = true;
    host->startRoutine(untilFlag(flag));
    // A condition that is already true costs no frame: the entry is there before any step.
    EXPECT_EQ(g_log, (std::vector<std::string>{"flag"}));
    g_log.clear();
    flag = false;
    host->startRoutine(untilFlag(flag));
    step(3);
    EXPECT_TRUE(g_log.empty());
    flag = true;
    step(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"flag"}));
}

TEST_F(RoutineTaskTest, DeactivatingTheHostStopsItsRoutinesAndStopIsIdempotent) {
    auto h = host->startRoutine(waits(0.1f, 0.1f));
    // Deactivation ends the routine for good. Activating the host again does not resume it, though
    // 30 frames would outlast both 0.1 s waits.
    host->gameObject().setActive(false);
    host->gameObject().setActive(true);
    step(30);
    EXPECT_EQ(g_log, (std::vector<std::string>{"begin"}));
    // The routine is already gone, so both calls get a dead handle and must do nothing.
    host->stopRoutine(h);
    host->stopRoutine(h);
    EXPECT_EQ(eng().scheduler().routineCount(), 0u);
}

TEST_F(RoutineTaskTest, WaitingForAnotherRoutine) {
    host->startRoutine(nested(*host));
    step(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"begin", "game"}));
    step(3);  // the inner routine ends in this frame; the outer sees it by the next
    EXPECT_EQ(g_log.back(), "real");
    step(1);
    EXPECT_EQ(g_log.back(), "outer");
}

TEST_F(RoutineTaskTest, ExceptionInsideARoutineIsLoggedAndEndsOnlyThatRoutine) {
    auto bad = []() -> Routine {
        // Puts off the throw to a later frame, so it comes up while routines are being resumed and
        // not inside startRoutine.
        co_yield nullptr;
        throw std::runtime_error("boom");
    };
    host->startRoutine(bad());
    // Shares the host with the failing routine and must still finish; five frames, about 83 ms,
    // cover its 0.05 s wait.
    host->startRoutine(waits(0.05f, 0));
    step(5);
    EXPECT_TRUE(log::contains("boom", LogLevel::Error));
    EXPECT_EQ(g_log.back(), "real");
}

// Holds out by reference across the wait, so the vector must outlive the task.
Task<int> delayed(int ms, std::vector<std::string>& out) {
    out.push_back("start");
    co_await Delay(ms);
    out.push_back("after");
    co_return ms;
}

TEST_F(RoutineTaskTest, TasksStartEagerlyAndDelayZeroCompletesAtOnce) {
    std::vector<std::string> out;
    auto t0 = delayed(0, out);
    EXPECT_TRUE(t0.isDone());
    EXPECT_EQ(out, (std::vector<std::string>{"start", "after"}));
    out.clear();
    auto t1 = delayed(500, out);
    EXPECT_EQ(out, (std::vector<std::string>{"start"}));
    Time::setTimeScale(0);  // real-time delays ignore the time scale
    // 29 frames are 483 ms, short of 500; the thirtieth gets there.
    step(29);
    EXPECT_FALSE(t1.isDone());
    step(1);
    EXPECT_TRUE(t1.isDone());
    EXPECT_EQ(t1.result(), 500);
}

TEST_F(RoutineTaskTest, FireAndForgetTaskTouchingADestroyedObjectFailsSafely) {
    Ref<Host> ref(host);
    // The reference comes in as a parameter, which the coroutine keeps its own copy of, and is
    // tested when it is used after the delay.
    auto body = [](Ref<Host> r) -> Task<> {
        co_await Delay(100);
        r->startRoutine(waits(0, 0));  // throws MissingReferenceError: the host is gone
    };
    // Nobody holds the task to ask for its result, so the log is where its exception has to show.
    forget(body(ref));
    destroy(&host->gameObject());
    step(10);
    EXPECT_TRUE(log::contains("Task stopped", LogLevel::Error));
}

TEST_F(RoutineTaskTest, CompletionFromAWorkerResumesOnTheMainThread) {
    // Copies share one completion: the worker completes its copy while the coroutine awaits
    // another.
    Completion<int> c;
    bool onMain = false;
    int got = 0;
    // The captures are reached through the lambda object, so body must stay alive until the
    // coroutine has ended.
    auto body = [&](Completion<int> comp) -> Task<> {
        got = co_await comp;
        onMain = Engine::get().isMainThread();
    };
    auto t = body(c);
    eng().runOnWorker([c] { c.complete(7); });
    // By now the worker has called complete(7), so a got of 0 shows that the value waits for the
    // next frame and is not delivered from the worker.
    eng().waitForWorkers();
    EXPECT_EQ(got, 0);
    step(1);
    EXPECT_EQ(got, 7);
    EXPECT_TRUE(onMain);
}

}  // namespace
}  // namespace engine::test
