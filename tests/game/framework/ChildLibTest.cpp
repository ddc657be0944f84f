/*
 * Checks how MasterLib starts the child libraries listed on KORM3rdLib, and how Observer delivers
 * notifications. A fake library stands in for each child and reports done in a chosen way, so the
 * tests control when InitChildLib may call its own callback. In order, each report starts the next
 * child; otherwise all start together and the reports are counted. Reports from worker threads
 * pass through MainThread, so they take effect only once the main thread runs its queue. The
 * Observer tests cover throwing listeners and repeated subscriptions.
 */
#include "game/framework/MasterLib.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/IChildLib.h"
#include "game/framework/KORM3rdLib.h"
#include "game/framework/MainThread.h"
#include "game/framework/NotiManager.h"
#include "game/framework/Observer.h"
#include "FrameworkFixture.h"

namespace {

// A child library that reports done at once, later (when told), from a
// worker thread, or throws from Init.
class FakeLib : public engine::Component, public KORM::IChildLib {
    SR_COMPONENT(FakeLib)
public:
    enum class Mode { AtOnce, Later, Worker, Throws } mode = Mode::AtOnce;
    // Shared by all instances so that the start order across children can be checked. The
    // fixture's SetUp clears it, or names would carry over between tests.
    static inline std::vector<std::string> inits;
    // Holds the report callback in Later mode until the test calls it; in the other modes it stays
    // empty and must not be called.
    std::function<void()> pending;

    void Init(std::function<void()> onInitDone) override {
        // Recorded before the mode is acted on, so a library that throws still counts as started.
        inits.push_back(gameObject().name());
        switch (mode) {
            case Mode::AtOnce: onInitDone(); break;
            case Mode::Later: pending = onInitDone; break;
            // The job keeps its own copy of the callback, since it runs after Init has returned.
            case Mode::Worker: engine::Engine::get().runOnWorker([onInitDone] { onInitDone(); }); break;
            case Mode::Throws: throw std::runtime_error("no sdk");
        }
    }
};
SR_REGISTER(FakeLib, engine::Component, "test.FakeLib") {}

class ChildLibTest : public framework_test::FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        FakeLib::inits.clear();
        KORM::MainThread::EnsureCreated();
        auto& rootObject = engine::GameObject::create("Root");
        root_ = &rootObject.addComponent<KORM::KORM3rdLib>();
        master_ = &engine::GameObject::create("Master", &rootObject).addComponent<KORM::MasterLib>();
    }
    FakeLib& addLib(const std::string& name, FakeLib::Mode mode) {
        auto& lib = engine::GameObject::create(name, &root_->gameObject()).addComponent<FakeLib>();
        lib.mode = mode;
        // The order of addLib calls is the order of the list, and so the start order. Libraries
        // have to be added before InitChildLib is called.
        root_->_childLibs.emplace_back(&lib.gameObject());
        return lib;
    }
    KORM::KORM3rdLib* root_ = nullptr;
    KORM::MasterLib* master_ = nullptr;
};

TEST_F(ChildLibTest, AnEmptyListIsDoneAtOnceInBothModes) {
    for (bool byOrder : {true, false}) {
        master_->_isInitByOrder = byOrder;
        int done = 0;
        master_->InitChildLib([&] { ++done; });
        EXPECT_EQ(done, 1) << (byOrder ? "by order" : "all at once");
    }
}

TEST_F(ChildLibTest, ByOrderStartsEachChildFromThePreviousReport) {
    master_->_isInitByOrder = true;
    auto& first = addLib("First", FakeLib::Mode::Later);
    auto& second = addLib("Second", FakeLib::Mode::Later);
    int done = 0;
    master_->InitChildLib([&] { ++done; });
    // Second must not have started yet, because First has not reported.
    EXPECT_EQ(FakeLib::inits, (std::vector<std::string>{"First"}));
    first.pending();
    first.pending();  // a second report starts nothing more
    EXPECT_EQ(FakeLib::inits, (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(done, 0);
    second.pending();
    EXPECT_EQ(done, 1);
}

TEST_F(ChildLibTest, ByOrderReportsFromWorkersAreHandedToTheMainThread) {
    master_->_isInitByOrder = true;
    addLib("First", FakeLib::Mode::Worker);
    addLib("Second", FakeLib::Mode::Worker);
    bool doneOnMain = false;
    master_->InitChildLib([&] { doneOnMain = engine::Engine::get().isMainThread(); });
    // Second starts only after First's report has been handled on the main thread, so a single
    // wait may not finish the chain. The limit of four keeps a lost report from hanging the test.
    for (int i = 0; i < 4 && !doneOnMain; ++i) waitForWorkers();
    EXPECT_EQ(FakeLib::inits, (std::vector<std::string>{"First", "Second"}));
    EXPECT_TRUE(doneOnMain);
}

TEST_F(ChildLibTest, AllAtOnceCountsReportsAndLogsInitErrors) {
    addLib("Ads", FakeLib::Mode::AtOnce);
    addLib("Remote", FakeLib::Mode::Worker);
    int done = 0;
    master_->InitChildLib([&] { ++done; });
    EXPECT_TRUE(logContains("obrek3RdLib ========== 2"));
    EXPECT_EQ(FakeLib::inits.size(), 2u);
    // The worker's report waits in the main-thread queue until the next frame.
    engine().waitForWorkers();
    // Ads reported during InitChildLib and is counted. Remote's report is the one queued job, and
    // the next frame raises the count to 2 and fires the callback.
    EXPECT_EQ(master_->_doneLib.size(), 1u);
    EXPECT_EQ(KORM::MainThread::wkr()->PendingJobs(), 1u);
    step();
    EXPECT_EQ(master_->_doneLib.size(), 2u);
    EXPECT_EQ(done, 1);
}

TEST_F(ChildLibTest, AllAtOnceAThrowingInitIsLoggedAndTheRestStart) {
    addLib("Broken", FakeLib::Mode::Throws);
    addLib("Fine", FakeLib::Mode::AtOnce);
    int done = 0;
    master_->InitChildLib([&] { ++done; });
    EXPECT_TRUE(logContains("==> Init child lib Broken error: no sdk <=="));
    EXPECT_EQ(FakeLib::inits, (std::vector<std::string>{"Broken", "Fine"}));
    // Fine has reported, but that is one report out of two. The extra frames show that the final
    // callback does not come later either.
    step(3);
    EXPECT_EQ(done, 0);  // the broken one never reports
}

class ObserverTest : public framework_test::FrameworkFixture {};

TEST_F(ObserverTest, AThrowingListenerIsLoggedAndTheOthersRun) {
    auto& console = makeText(makeCanvas(), "Console");
    console.gameObject().addComponent<KORM::NotiManager>();
    // Empties whatever creating the console wrote, so the last check sees only what Notify adds.
    console.setText("");
    auto& bus = engine::GameObject::create("Bus").addComponent<KORM::Observer>();
    std::vector<int> got;
    bus.Subcribe("k", [&](const std::any& d) { got.push_back(std::any_cast<int>(d)); })
        .Subcribe("k", [](const std::any&) { throw std::runtime_error("bad listener"); })
        .Subcribe("k", [&](const std::any& d) { got.push_back(10 * std::any_cast<int>(d)); });
    // The listeners on "k" run in order: 4, then the throw, then 10 * 4 = 40. A key without
    // listeners is simply passed over. The payload has to be an int, as any_cast accepts only the
    // exact type.
    bus.Notify("k", 4).Notify("nobody", 1);
    EXPECT_EQ(got, (std::vector<int>{4, 40}));
    EXPECT_EQ(engine::log::count("[3rdLib]====> Notify action on key k error: bad listener <===="), 1u);
    // The engine log only: never the console.
    EXPECT_EQ(console.text(), "");
}

TEST_F(ObserverTest, SubscribingTwiceRunsTwiceAndOneUnsubscribeRemovesOne) {
    auto& bus = engine::GameObject::create("Bus").addComponent<KORM::Observer>();
    int n = 0;
    // Kept in a variable because UnSubcribe is given the same listener to find. Two runs make n 2,
    // and the one left after removal makes it 3.
    KORM::Observer::Listener l = [&](const std::any&) { ++n; };
    bus.Subcribe("k", l).Subcribe("k", l).Notify("k");
    EXPECT_EQ(n, 2);
    bus.UnSubcribe("k", l).Notify("k");
    EXPECT_EQ(n, 3);
}

}  // namespace
