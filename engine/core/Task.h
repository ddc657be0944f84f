#pragma once
// Asynchronous tasks not bound to objects (the "async method" style): they
// start eagerly and run synchronously up to their first real suspension;
// delays are in real time and resume on the main thread in the routine phase
// of the first frame at or after their due time; Delay(0) completes at once.
// A task dropped without being awaited runs on as fire-and-forget and writes
// any exception to the engine log; a MissingReferenceError (touching a
// destroyed object through a Ref) ends it the same way.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>

namespace engine {

// Thrown into tasks still waiting when the engine shuts down.
struct TaskCancelled : std::runtime_error {
    TaskCancelled() : std::runtime_error("task cancelled") {}
};

namespace task_detail {
struct PromiseBase {
    std::coroutine_handle<> continuation;
    std::exception_ptr error;
    bool detached = false;
    void logUnobserved() const;
};
template <class P>
struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
        auto& p = h.promise();
        if (p.detached) {
            p.logUnobserved();
            h.destroy();
            return std::noop_coroutine();
        }
        if (p.continuation) return p.continuation;
        return std::noop_coroutine();
    }
    void await_resume() const noexcept {}
};
}  // namespace task_detail

template <class T = void>
class Task;

namespace task_detail {
// Handle plumbing shared by Task<T> and Task<void>.
template <class Promise>
class TaskBase {
public:
    using Handle = std::coroutine_handle<Promise>;
    TaskBase(TaskBase&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    TaskBase& operator=(TaskBase&&) = delete;
    ~TaskBase() { release(); }

    bool isDone() const { return !h_ || h_.done(); }
    bool await_ready() const noexcept { return h_.done(); }
    void await_suspend(std::coroutine_handle<> c) noexcept { h_.promise().continuation = c; }

protected:
    explicit TaskBase(Handle h) : h_(h) {}
    Promise& promise() { return h_.promise(); }
    void rethrow() {
        auto& p = h_.promise();
        if (p.error) std::rethrow_exception(std::exchange(p.error, nullptr));
    }

private:
    // A finished task frees its frame (reporting an exception nobody
    // awaited); an unfinished one is detached and frees itself when done.
    void release() {
        if (!h_) return;
        if (h_.done()) {
            h_.promise().logUnobserved();
            h_.destroy();
        } else {
            h_.promise().detached = true;
        }
        h_ = {};
    }
    Handle h_;
};

template <class T>
struct ValuePromise : PromiseBase {
    std::optional<T> value;
    Task<T> get_return_object();
    std::suspend_never initial_suspend() noexcept { return {}; }
    FinalAwaiter<ValuePromise> final_suspend() noexcept { return {}; }
    template <class U>
    void return_value(U&& v) { value.emplace(std::forward<U>(v)); }
    void unhandled_exception() { error = std::current_exception(); }
};
struct VoidPromise : PromiseBase {
    Task<void> get_return_object();
    std::suspend_never initial_suspend() noexcept { return {}; }
    FinalAwaiter<VoidPromise> final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
};
}  // namespace task_detail

template <class T>
class [[nodiscard]] Task : public task_detail::TaskBase<task_detail::ValuePromise<T>> {
    using Base = task_detail::TaskBase<task_detail::ValuePromise<T>>;

public:
    using promise_type = task_detail::ValuePromise<T>;
    using Base::Base;
    T await_resume() {
        this->rethrow();
        return std::move(*this->promise().value);
    }
    // Result of a finished task (rethrows its exception).
    T result() { return await_resume(); }

private:
    friend promise_type;
};

template <>
class [[nodiscard]] Task<void> : public task_detail::TaskBase<task_detail::VoidPromise> {
    using Base = task_detail::TaskBase<task_detail::VoidPromise>;

public:
    using promise_type = task_detail::VoidPromise;
    using Base::Base;
    void await_resume() { rethrow(); }
    void result() { await_resume(); }

private:
    friend promise_type;
};

namespace task_detail {
template <class T>
Task<T> ValuePromise<T>::get_return_object() {
    return Task<T>(std::coroutine_handle<ValuePromise>::from_promise(*this));
}
inline Task<void> VoidPromise::get_return_object() {
    return Task<void>(std::coroutine_handle<VoidPromise>::from_promise(*this));
}
}  // namespace task_detail

// Runs a task as fire-and-forget (the same as dropping it, said out loud).
template <class T>
void forget(Task<T>&& t) {
    Task<T> dropped(std::move(t));
}

// Awaitable real-time delay (milliseconds). Delay(0) does not suspend.
struct DelayAwaiter {
    std::int64_t ms;
    std::shared_ptr<bool> cancelled = std::make_shared<bool>(false);
    bool await_ready() const noexcept { return ms <= 0; }
    bool await_suspend(std::coroutine_handle<> h);  // false while shutting down
    void await_resume() const {
        if (*cancelled) throw TaskCancelled();
    }
};
inline DelayAwaiter Delay(std::int64_t ms) { return DelayAwaiter{ms}; }

namespace task_detail {
// A Completion's waiting coroutine, as the engine sees it: shutdown resumes
// every one still waiting, so their frames unwind with TaskCancelled.
struct CompletionWait {
    std::mutex m;
    std::coroutine_handle<> waiter;
};
// Defined in Engine.cpp: hands the wait to the running engine. False when
// none runs or it is shutting down: nobody would ever resume the waiter.
bool registerCompletionWait(std::weak_ptr<CompletionWait> wait);
}  // namespace task_detail

// Awaitable that resumes on the main thread once it is completed from any
// thread (an SDK operation's result). Awaited with no engine running, or
// still waiting when the engine stops, it throws TaskCancelled.
template <class T>
class Completion {
    struct State : task_detail::CompletionWait {
        std::optional<T> value;
    };

public:
    Completion() : s_(std::make_shared<State>()) {}
    // Callable from any thread; the awaiting coroutine resumes on the main
    // thread during the dispatch phase of the next frame.
    void complete(T v) const;
    bool isDone() const {
        std::lock_guard l(s_->m);
        return s_->value.has_value();
    }
    bool await_ready() const {
        std::lock_guard l(s_->m);
        return s_->value.has_value();
    }
    bool await_suspend(std::coroutine_handle<> h) const {
        if (await_ready() || !task_detail::registerCompletionWait(s_)) return false;
        std::lock_guard l(s_->m);
        if (s_->value) return false;
        s_->waiter = h;
        return true;
    }
    T await_resume() const {
        std::lock_guard l(s_->m);
        if (!s_->value) throw TaskCancelled();
        return *s_->value;
    }

private:
    std::shared_ptr<State> s_;
};

// Posts work to the main thread (the engine's dispatcher); defined in Engine.cpp.
void postToMainThread(std::function<void()> fn);

template <class T>
void Completion<T>::complete(T v) const {
    std::coroutine_handle<> w;
    {
        std::lock_guard l(s_->m);
        if (s_->value) return;
        s_->value.emplace(std::move(v));
        w = std::exchange(s_->waiter, {});
    }
    if (w) postToMainThread([w] { w.resume(); });
}

}  // namespace engine
