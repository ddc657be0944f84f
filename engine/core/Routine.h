#pragma once
// Time-sliced routines: C++20 coroutines hosted by a component and resumed by
// the engine in the routine phase of the frame (end-of-frame waits in the
// end-of-frame phase). The clock is part of the wait, so game time, real time
// and "until" are three waits of one kind.
//
//   Routine Fade() { co_await wait::seconds(0.5f); co_await wait::nextFrame(); ... }
//   RoutineHandle h = startRoutine(Fade());
#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class AsyncOperation;
namespace wait {
struct Awaiter;
}

struct WaitSpec {
    enum class Kind { None, NextFrame, GameTime, RealTime, EndOfFrame, Until, Operation, Routine };
    Kind kind = Kind::None;
    std::int64_t microseconds = 0;      // GameTime / RealTime: duration
    std::function<bool()> predicate;    // Until
    std::shared_ptr<AsyncOperation> operation;
    std::uint64_t routineId = 0;        // Routine: wait until that routine ends
};

class Routine {
public:
    struct promise_type {
        WaitSpec wait;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        // A routine waits only on the waits below: the scheduler resumes it,
        // and any other awaitable (a task's Delay, a Completion) would resume
        // it a second time behind the scheduler's back, after its host is gone.
        template <class A>
            requires std::same_as<std::remove_cvref_t<A>, wait::Awaiter>
        A&& await_transform(A&& a) noexcept {
            return std::forward<A>(a);
        }
        template <class A>
        void await_transform(A&&) = delete;  // not a routine wait: use wait::*, or a Task
        // `co_yield nullptr` waits for the next frame.
        std::suspend_always yield_value(std::nullptr_t) {
            wait = {};
            wait.kind = WaitSpec::Kind::NextFrame;
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle release() { return std::exchange(h_, {}); }
    explicit operator bool() const { return bool(h_); }

private:
    Handle h_;
};

// Identifies a started routine; stopping a finished or stopped one does nothing.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace wait {
// Every wait below suspends the routine; the scheduler reads what it waits
// for from the promise.
struct Awaiter {
    WaitSpec spec;
    bool ready = false;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(spec); }
    void await_resume() const noexcept {}
};
Awaiter nextFrame();
// Game time: stands still at time scale 0; ends on the first frame whose
// accumulated game time reaches the duration.
Awaiter seconds(float s);
// Real time: runs at time scale 0.
Awaiter realtime(float s);
Awaiter endOfFrame();
// Checked at once, then once per frame in the routine phase.
Awaiter until(std::function<bool()> predicate);
// Waits while the predicate holds (checked at once, then once per frame).
Awaiter whileTrue(std::function<bool()> predicate);
Awaiter operation(std::shared_ptr<AsyncOperation> op);
// Waits until a started routine has ended (at once when it already has).
Awaiter routine(RoutineHandle h);
}  // namespace wait

}  // namespace engine
