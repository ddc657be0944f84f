/*
 * Exercises typed events, the breakdown of a Unix time into a civil date, and input as seen frame
 * by frame. The event and date tests run without an engine. The input and clock tests queue events
 * or set the time scale on the fixture's engine, call step(), then read the state of the frame
 * just run, so an event must be queued before the step that should show it.
 */
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "engine/core/Delegate.h"

namespace engine::test {
namespace {

struct Listener {
    std::vector<int> got;
    void onValue(int v) { got.push_back(v); }
    // Negated so that a result shows which handler ran: invoking with 1 leaves -1 here and 1 from
    // onValue.
    void onOther(int v) { got.push_back(-v); }
};

TEST(Delegate, RemoveMatchesTargetAndMethodAndInvocationUsesASnapshot) {
    Event<int> ev;
    Listener a, b;
    ev.add(&a, &Listener::onValue);
    ev.add(&a, &Listener::onOther);
    ev.add(&b, &Listener::onValue);
    ev.remove(&a, &Listener::onValue);  // only that pair goes
    ev.invoke(1);
    EXPECT_EQ(a.got, (std::vector<int>{-1}));
    EXPECT_EQ(b.got, (std::vector<int>{1}));

    // A handler that removes a later one: the removed one is skipped at once;
    // one it adds waits for the next invocation.
    Event<int> ev2;
    Listener c, d, e;
    // Captured by reference and filled in further down, so the handler reads the real token when
    // it runs.
    Event<int>::Token tok = 0;
    ev2.add([&](int) {
        ev2.remove(&d, &Listener::onValue);
        ev2.add(&e, &Listener::onValue);
        ev2.remove(tok);
    });
    ev2.add(&d, &Listener::onValue);
    tok = ev2.add([&](int v) { c.got.push_back(v); });
    ev2.invoke(5);
    EXPECT_TRUE(d.got.empty());
    EXPECT_TRUE(c.got.empty());
    EXPECT_TRUE(e.got.empty());
    // The first handler adds e once more here, but that entry waits again, so e hears 6 once,
    // through the entry added during invoke(5).
    ev2.invoke(6);
    EXPECT_EQ(e.got, (std::vector<int>{6}));
}

TEST(WallClockBreakDown, CivilDatesAndWeekdays) {
    struct Case {
        std::int64_t unix;
        // In minutes: -600 turns 09:00 on 5 January into 23:00 on the 4th.
        int offset;
        // The last field is the weekday with Sunday as 0, so 1 January 1970, a Thursday, gives 4.
        DateTime want;
    };
    // The negative case needs rounding down: cutting -1 second towards zero would land on 1
    // January 1970.
    const Case cases[] = {
        {0, 0, {1970, 1, 1, 0, 0, 0, 4}},
        {1767603600, 0, {2026, 1, 5, 9, 0, 0, 1}},
        {1767603600, -600, {2026, 1, 4, 23, 0, 0, 0}},   // a zone ten hours behind
        {951782400, 0, {2000, 2, 29, 0, 0, 0, 2}},       // leap day
        {-1, 0, {1969, 12, 31, 23, 59, 59, 3}},
    };
    for (const auto& c : cases) {
        auto got = WallClock::breakDown(std::chrono::system_clock::time_point(std::chrono::seconds(c.unix)), c.offset);
        EXPECT_EQ(got, c.want) << c.unix << " offset " << c.offset;
    }
}

class InputFrames : public CoreFixture {};

TEST_F(InputFrames, APressAndReleaseQueuedTogetherAreSeenInTwoFrames) {
    eng().input().pointerDown(0, {10, 20});
    eng().input().pointerUp(0, {10, 20});
    eng().input().keyDown(Key::Space);
    eng().input().keyUp(Key::Space);
    step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::getKeyDown(Key::Space));
    step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::getKeyUp(Key::Space));
    EXPECT_FALSE(Input::getKey(Key::Space));
    step();
    EXPECT_EQ(Input::touchCount(), 0);
}

// Events held over to later frames keep their order, each seen once, while
// new ones queue behind them.
TEST_F(InputFrames, HeldOverEventsComeOneFrameEachInOrderThenTheNewOnes) {
    auto& in = eng().input();
    for (int i = 0; i < 2; ++i) {
        in.keyDown(Key::A);
        in.keyUp(Key::A);
    }
    struct Seen {
        bool down, up, held;
        bool operator==(const Seen&) const = default;
    };
    auto seen = [] { return Seen{Input::getKeyDown(Key::A), Input::getKeyUp(Key::A), Input::getKey(Key::A)}; };
    step();
    EXPECT_EQ(seen(), (Seen{true, false, true}));
    in.keyDown(Key::B);  // behind the three still waiting
    // Up, down, up are waiting for A and one is taken per frame, so B's press shows before A's
    // last two.
    step();
    EXPECT_EQ(seen(), (Seen{false, true, false}));
    EXPECT_TRUE(Input::getKeyDown(Key::B)) << "another key is not held back";
    step();
    EXPECT_EQ(seen(), (Seen{true, false, true}));
    step();
    EXPECT_EQ(seen(), (Seen{false, true, false}));
    step();
    EXPECT_EQ(seen(), (Seen{false, false, false}));
    EXPECT_TRUE(Input::getKey(Key::B));
    EXPECT_FALSE(Input::getKeyDown(Key::B)) << "seen once";
}

TEST_F(InputFrames, WallClockMovesWithRealTimeAndTheTestOffset) {
    auto start = eng().wallClock().utc();
    Time::setTimeScale(0);
    // 60 frames of 16,667 us make 1,000,020 us, which the zero time scale must not hold back.
    step(60);  // a second of real time
    eng().wallClock().advance(std::chrono::hours(24));
    auto later = eng().wallClock().utc();
    EXPECT_EQ(later.day, start.day + 1);
    EXPECT_EQ(later.second, start.second + 1);
}

}  // namespace
}  // namespace engine::test
