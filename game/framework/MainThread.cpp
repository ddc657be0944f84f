/*
 * Passes jobs from any thread to the component's update through a queue held by shared_ptr. Two
 * locks divide the work: g_currentLock guards which queue is current, and each queue's own lock
 * guards its jobs. AddJob and onDestroy take them one after the other, never nested, so the two
 * cannot deadlock against each other.
 */
#include "game/framework/MainThread.h"

#include <exception>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/Debug.h"

namespace KORM {

SR_REGISTER(MainThread, engine::Component, "KORM.MainThread") {}

namespace {
// The queue that AddJob feeds, readable from any thread. The component
// pointer is kept beside it for main-thread callers only.
std::mutex g_currentLock;
std::shared_ptr<MainThread::Queue> g_current;
MainThread* g_wkr = nullptr;
}  // namespace

MainThread::MainThread() : jobs_(std::make_shared<Queue>()) {}

MainThread::~MainThread() {
    std::lock_guard l(g_currentLock);
    // A later component may already have replaced this one, so the globals are cleared only if
    // they still point here.
    if (g_current == jobs_) g_current.reset();
    if (g_wkr == this) g_wkr = nullptr;
}

void MainThread::awake() {
    std::lock_guard l(g_currentLock);
    g_current = jobs_;
    g_wkr = this;
}

void MainThread::onDestroy() {
    {
        std::lock_guard l(g_currentLock);
        if (g_current == jobs_) g_current.reset();
        if (g_wkr == this) g_wkr = nullptr;
    }
    // Whatever is still queued is dropped with the object.
    std::lock_guard q(jobs_->lock);
    jobs_->jobs.clear();
}

MainThread* MainThread::wkr() {
    std::lock_guard l(g_currentLock);
    return g_wkr;
}

void MainThread::AddJob(std::function<void()> newJob) {
    std::shared_ptr<Queue> q;
    {
        std::lock_guard l(g_currentLock);
        // The copied pointer keeps the queue's memory valid after the lock is released, even if
        // the component is destroyed meanwhile.
        q = g_current;
    }
    if (q) {
        std::lock_guard l(q->lock);
        q->jobs.push_back(std::move(newJob));
        return;
    }
    if (engine::Engine::current()) {
        engine::postToMainThread([job = std::move(newJob)] { runGuarded(job); });
        return;
    }
    engine::log::warning("[3rdLib]==> No main thread queue: a job was dropped <==");
}

MainThread& MainThread::EnsureCreated() {
    if (MainThread* existing = wkr()) return *existing;
    auto& go = engine::GameObject::create("[MainThread]");
    auto& queue = go.addComponent<MainThread>();
    engine::dontDestroyOnLoad(&go);
    return queue;
}

// A job that is running has already been taken out: with three queued, the first one sees two
// pending.
std::size_t MainThread::PendingJobs() const {
    std::lock_guard l(jobs_->lock);
    return jobs_->jobs.size();
}

void MainThread::runGuarded(const std::function<void()>& job) {
    if (!job) return;
    try {
        job();
    } catch (const std::exception& ex) {
        Debug::LogError("==> Error on invoke some action on main thread!:" + std::string(ex.what()) + " <==");
    } catch (...) {
        Debug::LogError("==> Error on invoke some action on main thread!:unknown exception <==");
    }
}

void MainThread::update() {
    // Keeps the queue alive even if a job destroys this object.
    auto queue = jobs_;
    for (;;) {
        std::function<void()> job;
        {
            // The lock ends with this block, before the job runs. A job may call AddJob, and
            // std::mutex cannot be locked twice by one thread.
            std::lock_guard l(queue->lock);
            if (queue->jobs.empty()) break;
            job = std::move(queue->jobs.front());
            queue->jobs.pop_front();
        }
        // The loop goes on until the queue is empty, so a job that always adds another would keep
        // update from returning.
        runGuarded(job);
    }
}

}  // namespace KORM
