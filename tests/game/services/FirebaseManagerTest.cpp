// The framework's remote-configuration manager on the stand-in: its start-up
// and fetch lines, the worker-thread continuations, the key snapshot, the
// analytics wrappers' gate, the name cleaning and every wrapper's payload.
#include "game/services/FirebaseManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/harness/TestHarness.h"
#include "game/framework/FrameworkStart.h"
#include "game/services/AnalyticsConnection.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/remoteconfig/RemoteConfig.h"

namespace {

using KORM::FirebaseManager;
using sdk::RemoteConfigScript;

class FirebaseManagerFixture : public engine::testing::HarnessFixture {
protected:
    void setUpGame(engine::Harness& h) override {
        KORM::StartFramework();
        analytics::connect(h.dataDir());
    }
    void SetUp() override {
        sdk::Analytics::instance().clear();
        HarnessFixture::SetUp();
        // Cleared after the base set-up, so that lines written while the harness and framework
        // start cannot satisfy a logContains here.
        engine::log::clearCaptured();
    }
    void TearDown() override {
        analytics::disconnect();
        HarnessFixture::TearDown();
    }
    // Leaves the manager in the member that later steps and fetched() use; the pointer does not
    // own it. One frame passes before the caller gets it, so Init is called on a component that
    // has already lived through a frame.
    FirebaseManager& make() {
        auto& go = engine::GameObject::create("FirebaseManager");
        manager = &go.addComponent<FirebaseManager>();
        step();
        return *manager;
    }
    static void script(RemoteConfigScript s) { sdk::RemoteConfig::instance().setScript(std::move(s)); }
    // Frames until every answer due now has reached its continuation.
    void settle() {
        // One wait is not enough, because a continuation can start further work: the dependency
        // check's continuation starts the fetch, and the fetch has a continuation of its own.
        for (int i = 0; i < 6; ++i) waitForWorkers();
    }
    // A manager whose fetch has succeeded with these values.
    FirebaseManager& fetched(std::map<std::string, std::string> values = {{"k", "v"}}) {
        // The script must be in place before Init. The check below is an EXPECT because gtest's
        // ASSERT macros return without a value and cannot be used in a function that returns one.
        script(RemoteConfigScript::answering(std::move(values)));
        make().Init(nullptr);
        settle();
        EXPECT_TRUE(manager->IsFetchDone());
        return *manager;
    }
    static std::vector<sdk::AnalyticsEvent> events() { return sdk::Analytics::instance().events(); }

    FirebaseManager* manager = nullptr;
};

// --- start-up and fetch ---------------------------------------------------------------------

struct FetchCase {
    sdk::FetchOutcome outcome;
    const char* first;   // the line told by the task's end
    const char* second;  // the line told by the shared information; null: none
    bool done;
};
// gtest finds this by argument lookup and prints the outcome's name in failure messages instead of
// the struct's raw bytes.
void PrintTo(const FetchCase& c, std::ostream* os) { *os << sdk::toString(c.outcome); }

class FetchOutcomeLines : public FirebaseManagerFixture, public ::testing::WithParamInterface<FetchCase> {};

TEST_P(FetchOutcomeLines, EachOutcomeLogsItsLinesAndOnlySuccessOpensTheGate) {
    const FetchCase& c = GetParam();
    // Two keys, so that the snapshot's size tells a fetch that took effect (2) from one that did
    // not (0).
    RemoteConfigScript s = RemoteConfigScript::answering({{"a", "1"}, {"b", "2"}});
    s.fetchDefault.outcome = c.outcome;
    script(s);
    make().Init(nullptr);
    EXPECT_TRUE(logContains("[3rdLib]==========> Firebase start Init! <=========="));
    settle();
    EXPECT_TRUE(logContains("Fetching data..."));
    EXPECT_TRUE(logContains(c.first)) << c.first;
    if (c.second) EXPECT_TRUE(logContains(c.second)) << c.second;
    // No line of another outcome may appear. For Throttled its own phrase is skipped and the other
    // three must be absent; for Cancelled, which has no second line, all four must be.
    for (const char* other : {"Remote data loaded", "Fetch throttled until", "Fetch failed for unknown reason",
                              "Latest Fetch call still pending"})
        if (!c.second || std::string(c.second).find(other) == std::string::npos) EXPECT_FALSE(logContains(other)) << other;
    // The end of the task does not decide this by itself: Pending also logs a successful
    // completion, yet its gate stays shut and its key list empty.
    EXPECT_EQ(manager->IsFetchDone(), c.done);
    EXPECT_EQ(manager->KeyConfigs()->size(), c.done ? 2u : 0u);
}

// The first line only tells how the task ended, so Ok shares it with Pending, and Faulted with
// Throttled; the second line is what separates them. The expected times break off inside the
// seconds, so the match does not hang on the exact second. The lambda names each test after its
// outcome.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, FetchOutcomeLines,
    ::testing::Values(
        FetchCase{sdk::FetchOutcome::Ok, "[3rdLib]==> Fetch completed successfully! <==",
                  "[3rdLib]==> Remote data loaded and ready (last fetch time 1/5/2026 9:00:0", true},
        FetchCase{sdk::FetchOutcome::Faulted, "[3rdLib]==> Fetch encountered an error <==",
                  "[3rdLib]==> Fetch failed for unknown reason <==", false},
        FetchCase{sdk::FetchOutcome::Cancelled, "[3rdLib]==> Fetch canceled. <==", nullptr, false},
        FetchCase{sdk::FetchOutcome::Throttled, "[3rdLib]==> Fetch encountered an error <==",
                  "[3rdLib]==> Fetch throttled until 1/5/2026 10:00:0", false},
        FetchCase{sdk::FetchOutcome::Pending, "[3rdLib]==> Fetch completed successfully! <==",
                  "[3rdLib]==> Latest Fetch call still pending. <==", false}),
    [](const ::testing::TestParamInfo<FetchCase>& info) { return std::string(sdk::toString(info.param.outcome)); });

TEST_F(FirebaseManagerFixture, InitReportsDoneOnTheWorkerThreadRightAfterStartingTheFetch) {
    script(RemoteConfigScript::answering({}));
    const std::thread::id main = std::this_thread::get_id();
    // Atomic because the callback writes them on a worker while the main thread reads them. The
    // callback only records what it saw; the expectations run on the main thread after settle.
    std::atomic<bool> called{false}, onWorker{false}, fetchStarted{false};
    make().Init([&] {
        onWorker = std::this_thread::get_id() != main;
        // Looks at the calls recorded so far: the fetch must already have been asked for when the
        // callback runs. Nothing here requires the fetch to have ended by then.
        for (auto& call : sdk::RemoteConfig::instance().calls())
            if (call.what == "fetch") fetchStarted = true;
        called = true;
    });
    // Init returns before its callback has run; the report arrives during settle.
    EXPECT_FALSE(called.load());
    settle();
    EXPECT_TRUE(called.load());
    EXPECT_TRUE(onWorker.load());
    EXPECT_TRUE(fetchStarted.load());
}

TEST_F(FirebaseManagerFixture, UnavailableDependenciesGoToTheEngineErrorLogFromTheWorkerThread) {
    RemoteConfigScript s = RemoteConfigScript::answering({});
    s.dependencies.status = sdk::DependencyStatus::UnavailableMissing;
    script(s);
    std::atomic<bool> called{false};
    make().Init([&] { called = true; });
    settle();
    // The callback runs even when the dependencies are missing, so a caller cannot take it as a
    // sign of success; IsFetchDone tells that.
    EXPECT_TRUE(called.load());
    EXPECT_TRUE(engine::log::contains("[3rdLib]==> Could not resolve all Firebase dependencies: UnavailableMissing <==",
                                      engine::LogLevel::Error));
    EXPECT_FALSE(logContains("Fetching data..."));
    // A single recorded call: nothing was asked of the service after the dependency check, and no
    // fetch in particular.
    EXPECT_EQ(sdk::RemoteConfig::instance().calls().size(), 1u);
    EXPECT_FALSE(manager->IsFetchDone());
}

TEST_F(FirebaseManagerFixture, ASecondFetchOnAWorkerThreadLeavesEarlierKeySnapshotsAlone) {
    fetched({{"a", "1"}});
    // Holds on to the list as it is now. A later fetch has to put a new list in its place instead
    // of changing this one, which the end of the test compares again.
    const auto first = manager->KeyConfigs();
    ASSERT_EQ(*first, std::vector<std::string>{"a"});
    script(RemoteConfigScript::answering({{"a", "1"}, {"b", "2"}}));
    manager->FetchFireBase();
    // Readers on the main thread meanwhile see one list or the other, never a torn one.
    for (int i = 0; i < 20; ++i) {
        // Taken once per round, so both size checks look at the same list even if the worker swaps
        // it in between.
        const auto now = manager->KeyConfigs();
        EXPECT_TRUE(now->size() == 1 || now->size() == 2);
        // The gate stays open while the second fetch is under way; a refresh does not close it
        // again.
        EXPECT_TRUE(manager->IsFetchDone());
        step();
    }
    settle();
    EXPECT_EQ(*first, std::vector<std::string>{"a"});
    EXPECT_EQ(*manager->KeyConfigs(), (std::vector<std::string>{"a", "b"}));
}

// --- the gate -------------------------------------------------------------------------------

TEST_F(FirebaseManagerFixture, AWrappedEventWaitsOnTheMainThreadUntilTheWorkerFetchSucceeds) {
    RemoteConfigScript s = RemoteConfigScript::answering({});
    // Three seconds of latency set the waits below: after 2 s the fetch is still out, and after 2
    // + 1.5 = 3.5 s it has answered.
    s.fetchDefault.latencyMs = 3000;
    script(s);
    make().Init(nullptr);
    // The dependency check's continuation starts the fetch on a worker: wait for it, so
    // the fetch's latency counts from a known frame.
    settle();
    manager->LogEventWithOneParam("ad_banner_show");
    // Written at the call, before any wait.
    EXPECT_TRUE(logContains("[3rdLib]==> LogEvent ad_banner_show <=="));
    waitReal(2);
    EXPECT_FALSE(manager->IsFetchDone());
    EXPECT_TRUE(events().empty());
    // This fragment belongs to the line with the parameters, which goes with the actual sending,
    // so it must be missing while the event is held.
    EXPECT_FALSE(logContains("- Key = "));
    waitReal(1.5);
    settle();
    ASSERT_TRUE(manager->IsFetchDone());
    // The held event need not leave in the very frame the gate opens; it is given a little over a
    // second to notice.
    waitReal(1.1);
    const auto sent = events();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].name, "ad_banner_show");
    ASSERT_EQ(sent[0].params.size(), 1u);
    EXPECT_EQ(sent[0].params[0].key, "value");
    // std::get throws if the value is held as another type, so this also checks that the 1 is sent
    // as text and not as a number.
    EXPECT_EQ(std::get<std::string>(sent[0].params[0].value), "1");
    EXPECT_TRUE(logContains("[3rdLib]==> LogEvent ad_banner_show- Key = value -  Value =1 <=="));
}

class SlowSteps : public FirebaseManagerFixture {
protected:
    // A quarter of a second a frame: six minutes of real time in 1440 frames.
    void configure(engine::HarnessOptions& o) override { o.stepUs = 250000; }
};

TEST_F(SlowSteps, AnEventHeldForSixMinutesOfRealTimeIsDropped) {
    RemoteConfigScript s = RemoteConfigScript::answering({});
    // A failed fetch never opens the gate, so both events below stay held until their time runs
    // out.
    s.fetchDefault.outcome = sdk::FetchOutcome::Faulted;
    script(s);
    make().Init(nullptr);
    manager->LogADEvent(AD_TYPE::inter, AD_STATE::show, "Admob");
    manager->LogEventWithOneParam("ad_inter_show");
    // The limit is 360 s: at 358 s nothing may have been dropped, and at 358 + 3 = 361 s both
    // events must be, each with an error line of its own.
    waitReal(358);
    EXPECT_FALSE(logContains("becuz time out"));
    waitReal(3);
    EXPECT_TRUE(engine::log::contains(
        "[3rdLib]==> Logevent ad_event fail, becuz time out! Check your network please! <==", engine::LogLevel::Error));
    EXPECT_TRUE(logContains("[3rdLib]==> Logevent ad_inter_show fail, becuz time out! Check your network please! <=="));
    EXPECT_TRUE(events().empty());
    // The wait-free line of the one-parameter wrapper was written all the same.
    EXPECT_TRUE(logContains("[3rdLib]==> LogEvent ad_inter_show <=="));
}

// --- names and payloads ------------------------------------------------------------------------

TEST(FirebaseManagerChecker, BlanksBecomeUnderscoresAndAnythingElseOutsideTheSetGoes) {
    // Blanks are replaced one for one, so two give two underscores, while a tab is not a blank and
    // goes. The accented letter is more than one byte in UTF-8 and all of its bytes go. Plus,
    // minus and underscore stay.
    const std::pair<const char*, const char*> cases[] = {
        {"Admob", "Admob"},           {"Google AdMob", "Google_AdMob"}, {"app.lovin", "applovin"},
        {"ad+x-y_z09", "ad+x-y_z09"}, {"Réseau!", "Rseau"},             {"", ""},
        {"  ", "__"},                 {"a\tb", "ab"},                    {"ad_{MRec}", "ad_MRec"},
    };
    for (auto [in, out] : cases) EXPECT_EQ(FirebaseManager::Checker(in), out) << in;
}

TEST_F(FirebaseManagerFixture, EveryWrapperSendsItsEventNameParameterAndValueAtOnceOnceFetched) {
    FirebaseManager& m = fetched();
    struct Row {
        std::function<void()> call;
        const char* event;
        const char* name;
        const char* value;
    };
    // The rows run in order on one manager, and the resume rows depend on it. Provider names pass
    // through the cleaning, so "Apple Lovin." becomes Apple_Lovin inside the parameter name. In
    // the click rows a level of -1 and a text of blanks alone are left out of the joined value:
    // hint_game_x_y has no number, and play_home_2 ends at its number.
    const Row rows[] = {
        {[&] { m.LogEventWithOneParam("ad_rewarded_call_show_4"); }, "ad_rewarded_call_show_4", "value", "1"},
        {[&] { m.LogADEvent(AD_TYPE::MRec, AD_STATE::load_done, ""); }, "ad_event", "ad__load_stats",
         "ad_MRec_load_done"},
        {[&] { m.LogADEvent(AD_TYPE::inter, AD_STATE::show_fail, "Apple Lovin."); }, "ad_event",
         "ad_Apple_Lovin_load_stats", "ad_inter_show_fail"},
        {[&] { m.LogEventClickAds(AD_TYPE::native, "Admob"); }, "ad_event", "ad_Admob_load_stats", "ad_native_click"},
        {[&] { m.LogEventAdsClicks(AD_TYPE::banner, "Admob"); }, "ad_click", "ad_Admob_load_stats", "ad_banner_click"},
        {[&] { m.LogADResumeEvent(AD_STATE::load, "Admob"); }, "ad_event", "ad_Admob_load_stats", "ad_open_load"},
        {[&] { m.LogADResumeEvent(AD_STATE::load_done, "Admob"); }, "ad_event", "ad_Admob_load_stats",
         "ad_open_load_done"},
        {[&] {
             // Set just before the show, whose value ends in this kind: ad_open_show_open. The
             // following show_fail row expects resume in both places, so these two rows must stay
             // together and in this order.
             m.adTypeShow = AD_TYPE::open;
             m.LogADResumeEvent(AD_STATE::show, "Admob");
         },
         "ad_event", "ad_Admob_load_stats", "ad_open_show_open"},
        // The show turned both kinds to resume.
        {[&] { m.LogADResumeEvent(AD_STATE::show_fail, "Admob"); }, "ad_event", "ad_Admob_load_stats",
         "ad_resume_show_resume_fail"},
        {[&] { m.LogEventLevel(3, KORM::LEVEL_STATE_EVENT::win_level); }, "win_level", "id_level", "3"},
        {[&] { m.LogClickBtnEvent("play", "home", 2, "  "); }, "btn_click", "id_click", "play_home_2"},
        {[&] { m.LogClickRewardBtnEvent("hint", "game", -1, "x y"); }, "reward_ad_on_click", "id_click",
         "hint_game_x_y"},
    };
    for (const Row& r : rows) {
        // Empties the record so that the count of one below speaks for this row alone.
        sdk::Analytics::instance().clear();
        r.call();
        // Sent during the call itself: the gate is open.
        const auto sent = events();
        ASSERT_EQ(sent.size(), 1u) << r.event;
        EXPECT_EQ(sent[0].name, r.event);
        ASSERT_EQ(sent[0].params.size(), 1u);
        EXPECT_EQ(sent[0].params[0].key, r.name) << r.event;
        EXPECT_EQ(std::get<std::string>(sent[0].params[0].value), r.value) << r.event;
    }
    m.LogAdValueAdjust(0.25);
    // The file in the data directory keeps what clear() removed from memory, so an event from an
    // earlier row can still be found in it.
    std::ifstream file(dataDir() / analytics::kFileName);
    std::stringstream all;
    all << file.rdbuf();
    EXPECT_NE(all.str().find(R"(["ad_Admob_load_stats","string","ad_native_click"])"), std::string::npos);
}

TEST_F(FirebaseManagerFixture, GetValueRemoteAsyncAnswersKnownKeysAndNamesUnknownOnes) {
    FirebaseManager& m = fetched({{"level_show_rate", "4"}});
    std::string got;
    // The answer is checked with no frame in between, so the callback for a known key has to run
    // during the call itself.
    engine::forget(m.GetValueRemoteAsync("level_show_rate", [&](const sdk::RemoteConfigValue& v) { got = v.stringValue(); }));
    EXPECT_EQ(got, "4");
    // For an unknown key the callback must not run at all: got would turn to "called", but it
    // keeps the 4 of the call before.
    engine::forget(m.GetValueRemoteAsync("nope", [&](const sdk::RemoteConfigValue&) { got = "called"; }));
    EXPECT_EQ(got, "4");
    EXPECT_TRUE(logContains("[3rdLib]==> Remote dont have key nope ! <=="));
}

}  // namespace
