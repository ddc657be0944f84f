#pragma once
// The cloud SDK's asynchronous results: a task that ends completed, faulted
// or cancelled, with continuations that run on the thread that ends it (a
// worker thread unless the stand-in's script says main), or on a worker at
// once when it has ended already. onMainThread(task) is the awaitable the
// game's coroutines use: they resume on the main thread, in the dispatch
// phase of a frame after the task ended. A coroutine still waiting when the
// engine shuts down is resumed with engine::TaskCancelled, so its frame unwinds.
#include <atomic>
#include <coroutine>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Task.h"

namespace sdk {

// What a faulted task's result throws (the SDK's own error).
struct RemoteConfigError : std::runtime_error {
    using std::runtime_error::runtime_error;
    // The component that raised it, as the game logs it.
    static constexpr const char* kSource = "RemoteConfig";
};

enum class TaskStatus { Running, Completed, Faulted, Cancelled };
const char* toString(TaskStatus s);

struct Unit {};

namespace detail {
// Coroutines waiting on the main thread; the stand-in resumes the ones left at shutdown.
struct MainWaiter {
    std::coroutine_handle<> handle;
    std::atomic<bool> resumed{false};
    bool cancelled = false;
    void resumeOnce() {
        if (!resumed.exchange(true)) handle.resume();
    }
};
void trackWaiter(const std::shared_ptr<MainWaiter>& w);
void runOnWorker(std::function<void()> fn);
}  // namespace detail

template <class T>
class SdkTask {
    struct State {
        mutable std::mutex m;
        TaskStatus status = TaskStatus::Running;
        T result{};
        std::string error;
        std::vector<std::function<void(const SdkTask&)>> continuations;
    };

public:
    SdkTask() : s_(std::make_shared<State>()) {}

    TaskStatus status() const {
        std::lock_guard l(s_->m);
        return s_->status;
    }
    // Ended in any way.
    bool isCompleted() const { return status() != TaskStatus::Running; }
    bool isFaulted() const { return status() == TaskStatus::Faulted; }
    bool isCancelled() const { return status() == TaskStatus::Cancelled; }
    bool isCompletedSuccessfully() const { return status() == TaskStatus::Completed; }
    // The value; throws RemoteConfigError for a faulted task and
    // engine::TaskCancelled for a cancelled or running one.
    T result() const {
        std::lock_guard l(s_->m);
        if (s_->status == TaskStatus::Faulted) throw RemoteConfigError(s_->error);
        if (s_->status != TaskStatus::Completed) throw engine::TaskCancelled();
        return s_->result;
    }
    std::string error() const {
        std::lock_guard l(s_->m);
        return s_->error;
    }

    void continueWith(std::function<void(const SdkTask&)> fn) const {
        {
            std::lock_guard l(s_->m);
            if (s_->status == TaskStatus::Running) {
                s_->continuations.push_back(std::move(fn));
                return;
            }
        }
        SdkTask self = *this;
        detail::runOnWorker([self, fn = std::move(fn)] { fn(self); });
    }

    // The stand-in's side: ends the task on the calling thread and runs the
    // continuations there. A second end is ignored.
    void settle(TaskStatus status, T value = T{}, std::string error = {}) const {
        std::vector<std::function<void(const SdkTask&)>> run;
        {
            std::lock_guard l(s_->m);
            if (s_->status != TaskStatus::Running) return;
            s_->status = status;
            s_->result = std::move(value);
            s_->error = std::move(error);
            run.swap(s_->continuations);
        }
        for (auto& fn : run) fn(*this);
    }

private:
    std::shared_ptr<State> s_;
};

// co_await onMainThread(task) gives the ended task back on the main thread.
template <class T>
class MainThreadAwaiter {
public:
    explicit MainThreadAwaiter(SdkTask<T> task) : task_(std::move(task)) {}
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<> h) {
        waiter_ = std::make_shared<detail::MainWaiter>();
        waiter_->handle = h;
        detail::trackWaiter(waiter_);
        std::shared_ptr<detail::MainWaiter> w = waiter_;
        task_.continueWith([w](const SdkTask<T>&) { engine::postToMainThread([w] { w->resumeOnce(); }); });
    }
    SdkTask<T> await_resume() const {
        if (waiter_ && waiter_->cancelled) throw engine::TaskCancelled();
        return task_;
    }

private:
    SdkTask<T> task_;
    std::shared_ptr<detail::MainWaiter> waiter_;
};

template <class T>
MainThreadAwaiter<T> onMainThread(SdkTask<T> task) {
    return MainThreadAwaiter<T>(std::move(task));
}

}  // namespace sdk
