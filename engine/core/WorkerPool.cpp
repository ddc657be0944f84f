/*
 * Runs submitted jobs on a fixed set of threads, started in queue order. submit queues a job under
 * m_ and wakes one thread; each thread loops in run until the destructor sets stop_ and joins it.
 */
#include "engine/core/WorkerPool.h"

#include "engine/core/Log.h"

namespace engine {

WorkerPool::WorkerPool(int n) {
    for (int i = 0; i < n; ++i) threads_.emplace_back([this] { run(); });
}
WorkerPool::~WorkerPool() {
    {
        std::lock_guard l(m_);
        stop_ = true;
    }
    cv_.notify_all();
    for (auto& t : threads_) t.join();
}
void WorkerPool::submit(std::function<void()> job) {
    {
        std::lock_guard l(m_);
        jobs_.push_back(std::move(job));
    }
    cv_.notify_one();
}
void WorkerPool::waitIdle() {
    std::unique_lock l(m_);
    idle_.wait(l, [this] { return jobs_.empty() && busy_ == 0; });
}
void WorkerPool::run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock l(m_);
            cv_.wait(l, [this] { return stop_ || !jobs_.empty(); });
            // An empty queue gets past the wait only when stop_ is set, so jobs still queued at
            // shutdown run before the threads end.
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            // Raised under the same lock as the pop, so waitIdle cannot see an empty queue and a
            // zero count while a job is in hand.
            ++busy_;
        }
        try {
            job();
        } catch (const std::exception& ex) {
            log::error(std::string("Exception on a worker thread: ") + ex.what());
        } catch (...) {
            // Anything thrown would otherwise end the thread, and the process with it.
            log::error("Unknown exception on a worker thread");
        }
        {
            std::lock_guard l(m_);
            --busy_;
        }
        idle_.notify_all();
    }
}

}  // namespace engine
