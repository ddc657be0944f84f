#pragma once
// A small pool of worker threads for the stand-in SDKs' continuations.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class WorkerPool {
public:
    explicit WorkerPool(int threads);
    ~WorkerPool();
    void submit(std::function<void()> job);
    // Blocks until the queue is empty and no job is running.
    void waitIdle();

private:
    void run();
    std::mutex m_;
    std::condition_variable cv_, idle_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    int busy_ = 0;
    bool stop_ = false;
};

}  // namespace engine
