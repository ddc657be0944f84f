/*
 * Checks a queue that takes jobs from the main thread or from workers and runs them on the main
 * thread during a frame. SetUp creates the queue object and steps once so it has started; after
 * that AddJob only stores a job and step() empties the queue. When the object is gone, jobs go
 * through the engine's dispatcher instead. On both routes an exception from one job is logged and
 * the next job still runs.
 */
#include "game/framework/MainThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "game/framework/NotiManager.h"
#include "FrameworkFixture.h"

namespace {

class MainThreadTest : public framework_test::FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        // Comes after the base SetUp because the queue lives on a game object and needs the engine
        // running.
        KORM::MainThread::EnsureCreated();
        step();
    }
};

TEST_F(MainThreadTest, EnsureCreatedMakesOneKeptQueue) {
    auto& q = KORM::MainThread::EnsureCreated();
    EXPECT_EQ(&q, KORM::MainThread::wkr());
    EXPECT_EQ(&KORM::MainThread::EnsureCreated(), &q);
    // The persistent scene keeps the queue alive when another scene is loaded.
    EXPECT_EQ(q.gameObject().scene(), &engine().persistentScene());
}

TEST_F(MainThreadTest, JobsRunAtTheNextFrameAndAThrowingJobDoesNotStopTheRest) {
    auto& canvas = makeCanvas();
    auto& text = makeText(canvas, "Console");
    text.gameObject().addComponent<KORM::NotiManager>();
    std::vector<int> ran;
    KORM::MainThread::AddJob([&] { ran.push_back(1); });
    KORM::MainThread::AddJob([] { throw std::runtime_error("boom"); });
    // An empty job is accepted and does not hold up the jobs behind it.
    KORM::MainThread::AddJob(nullptr);
    KORM::MainThread::AddJob([&] {
        ran.push_back(2);
        // Added while the queue is being emptied: runs in this same frame.
        KORM::MainThread::AddJob([&] { ran.push_back(3); });
    });
    // Even on the main thread AddJob runs nothing by itself.
    EXPECT_TRUE(ran.empty());
    step();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    const std::string line = "==> Error on invoke some action on main thread!:boom <==";
    EXPECT_TRUE(engine::log::contains(line, engine::LogLevel::Error));
    // The console text gets the same error wrapped in a red tag. What stands between the opening
    // bracket and the message is left unchecked.
    EXPECT_NE(text.text().find("<color=red>["), std::string::npos);
    EXPECT_NE(text.text().find(line + "</color>"), std::string::npos);
}

TEST_F(MainThreadTest, WithoutAQueueObjectJobsGoToTheEngineDispatcherGuarded) {
    engine::destroy(&KORM::MainThread::wkr()->gameObject());
    step();
    ASSERT_EQ(KORM::MainThread::wkr(), nullptr);
    bool ran = false;
    std::thread worker([&] {
        KORM::MainThread::AddJob([] { throw std::runtime_error("early"); });
        KORM::MainThread::AddJob([&] { ran = engine::Engine::get().isMainThread(); });
    });
    // Joining first means both jobs are handed over before the step, and the main thread then
    // writes and reads ran without a lock.
    worker.join();
    step();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(logContains("==> Error on invoke some action on main thread!:early <=="));
}

// Several producer threads hand jobs over while the main thread runs frames
// (the suite the thread sanitizer build runs).
class MainThreadConcurrency : public MainThreadTest {};

TEST_F(MainThreadConcurrency, ProducersKeepTheirOrderAndEveryJobRunsOnTheMainThread) {
    constexpr int kProducers = 4, kJobs = 400;
    // One list per producer, filled by jobs on the main thread, so no lock is needed. offMain is
    // atomic because it counts the very case where a job runs on another thread.
    std::vector<std::vector<int>> seen(kProducers);
    std::atomic<int> offMain{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        // The producers spin until go is set, so they start together and compete for the queue.
        producers.emplace_back([&, p] {
            while (!go.load()) std::this_thread::yield();
            for (int i = 0; i < kJobs; ++i) {
                // p and i are copied because they change before the job runs. The captured locals
                // outlive the jobs, which are finished by the last step of the test.
                KORM::MainThread::AddJob([&, p, i] {
                    if (!engine::Engine::get().isMainThread()) ++offMain;
                    seen[p].push_back(i);
                });
                if (i % 50 == 0) std::this_thread::yield();
            }
        });
    }
    go = true;
    auto total = [&] {
        std::size_t n = 0;
        for (auto& s : seen) n += s.size();
        return n;
    };
    // Waits for 4 * 400 = 1600 jobs; the limit on frames turns a lost job into a failed check
    // rather than an endless loop.
    for (int frame = 0; frame < 10000 && total() < std::size_t(kProducers * kJobs); ++frame) step();
    for (auto& t : producers) t.join();
    // Runs whatever was handed over after the loop's last frame.
    step();
    EXPECT_EQ(offMain.load(), 0);
    for (int p = 0; p < kProducers; ++p) {
        ASSERT_EQ(seen[p].size(), std::size_t(kJobs)) << "producer " << p;
        // With the size already checked, finding i at place i proves both the order and that no
        // job was lost or run twice.
        for (int i = 0; i < kJobs; ++i) ASSERT_EQ(seen[p][i], i) << "producer " << p;
    }
}

}  // namespace
