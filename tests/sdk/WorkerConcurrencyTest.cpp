// Worker-thread paths of the stand-ins (run under ThreadSanitizer in CI):
// answers raised on workers while the main thread subscribes and runs
// frames, SDK calls made from a worker handler, the recorder from both sides.
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "sdk/admob/FullScreenAds.h"
#include "sdk/admob/MobileAds.h"
#include "sdk/common/Signal.h"
#include "sdk/consent/Consent.h"
#include "tests/sdk/SdkFixture.h"

namespace sdk {
namespace {

class StandInWorker : public sdk::testing::SdkFixture {};

TEST_F(StandInWorker, LoadsFromWorkerHandlersAndAnswersOnWorkersStayConsistent) {
    using namespace admob;
    std::atomic<int> initialised = 0, loaded = 0, chained = 0;
    MobileAds::SetRaiseAdEventsOnUnityMainThread(false);
    // As the game does: the completion (on a worker) initialises again and
    // loads from there.
    MobileAds::Initialize([&](const InitializationStatus&) {
        ++initialised;
        for (int i = 0; i < 8; ++i)
            InterstitialAd::Load("u" + std::to_string(i), AdRequest{},
                                 [&](std::shared_ptr<InterstitialAd> ad, std::optional<LoadAdError>) {
                                     if (ad) ++loaded;
                                     // From the worker again: another load.
                                     RewardedAd::Load("r", AdRequest{}, [&](std::shared_ptr<RewardedAd> r, std::optional<LoadAdError>) {
                                         if (r) ++chained;
                                     });
                                 });
    });
    settle();
    EXPECT_EQ(initialised, 1);
    EXPECT_EQ(loaded, 8);
    EXPECT_EQ(chained, 8);
    std::size_t offMain = 0;
    for (auto& c : recorder().all())
        if (!c.mainThread) ++offMain;
    EXPECT_GE(offMain, 16u) << "the loads made on workers are recorded as such";
}

TEST_F(StandInWorker, ASignalRaisedOnWorkersWhileTheMainThreadSubscribes) {
    Signal<int> signal;
    std::atomic<int> sum = 0;
    std::atomic<bool> stop = false;
    std::vector<std::thread> raisers;
    for (int t = 0; t < 3; ++t)
        raisers.emplace_back([&] {
            while (!stop) signal.invoke(1);
        });
    std::vector<Signal<int>::Token> tokens;
    for (int i = 0; i < 200; ++i) {
        tokens.push_back(signal.add([&](int v) { sum += v; }));
        if (i % 3 == 0) signal.remove(tokens[std::size_t(i) / 2]);
    }
    // Let the raisers see the survivors before they stop.
    for (int spins = 0; sum.load() < 1000 && spins < 2000; ++spins) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    stop = true;
    for (auto& r : raisers) r.join();
    EXPECT_GE(sum.load(), 1000);
    EXPECT_LE(signal.size(), 200u);
}

TEST_F(StandInWorker, ConsentAnswersOnAWorkerWhileFramesRun) {
    plan().consent.thread = AnswerThread::Worker;
    plan().consent.formRequired = true;
    std::atomic<int> answers = 0;
    for (int i = 0; i < 5; ++i)
        consent::ConsentInformation::Update({}, [&](std::optional<consent::FormError>) {
            ++answers;
            (void)consent::ConsentInformation::GetConsentStatus();
        });
    settle();
    EXPECT_EQ(answers, 5);
    std::atomic<bool> done = false;
    consent::ConsentForm::LoadAndShowConsentFormIfRequired([&](std::optional<consent::FormError>) { done = true; });
    settle();
    EXPECT_TRUE(done);
    EXPECT_TRUE(consent::ConsentInformation::CanRequestAds());
}

}  // namespace
}  // namespace sdk
