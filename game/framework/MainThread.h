#pragma once
// The framework's main-thread job queue. Code on any thread hands it an
// action; the queue's object runs every action during its next update on the
// main thread. An action that throws is logged and the rest still run;
// actions added while the queue is being emptied run in the same frame.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "engine/core/Component.h"

namespace KORM {

class MainThread : public engine::Component {
    SR_COMPONENT(MainThread)
public:
    MainThread();
    ~MainThread() override;

    // Callable from any thread; returns at once. With no queue object yet the
    // action goes to the engine's own dispatcher (same guard, next frame), so
    // nothing handed over early is lost; with no engine it is dropped.
    static void AddJob(std::function<void()> newJob);

    // The current queue (a later queue object replaces an earlier one); main
    // thread only.
    static MainThread* wkr();

    // Makes a kept (dontDestroyOnLoad) object carrying the queue unless one
    // exists; the app calls it at start-up so worker-thread lines written
    // while the loading scene runs have somewhere to go.
    static MainThread& EnsureCreated();

    // Actions waiting for the next update.
    std::size_t PendingJobs() const;

    void awake() override;
    void update() override;
    void onDestroy() override;

    struct Queue {
        mutable std::mutex lock;
        std::deque<std::function<void()>> jobs;
    };

private:
    static void runGuarded(const std::function<void()>& job);
    std::shared_ptr<Queue> jobs_;
};

}  // namespace KORM
