// The remote-configuration stand-in: typed views, the script format, each
// fetch outcome with the shared last-fetch information, latency in the
// engine's real time, the answering thread, values from a 127.0.0.1 server,
// and a coroutine still waiting when the engine goes.
#include "sdk/remoteconfig/RemoteConfig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "tests/engine/platform/TestHttpServer.h"

namespace {

using sdk::RemoteConfig;
using sdk::RemoteConfigScript;
using sdk::TaskStatus;

// The fixture owns the engine, while rc() reaches a single shared RemoteConfig instance. Tests
// that need a blank one therefore destroy and rebuild the engine instead of making a new
// RemoteConfig.
class RemoteConfigStandIn : public ::testing::Test {
protected:
    // Capture has to be on before a test body runs, because the failed-request test searches the
    // captured log for its messages.
    void SetUp() override { engine::log::setCapture(true); }
    RemoteConfig& rc() { return RemoteConfig::instance(); }
    // Steps engine time by 16667 microseconds a frame, so 600 frames are about ten seconds. It
    // doesn't wait for workers: a test that checks a worker's answer calls waitForWorkers()
    // afterwards.
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine_->frame(16667);
    }
    // Frames until every answer due now has been handed over and run.
    void settle() {
        // The wait comes before the frame so that whatever a worker hands to the main thread is
        // run by the frame that follows, and work which that frame starts is waited for in the
        // next round. Six rounds move engine time by 100002 microseconds, about 0.1 s, so an
        // answer with a longer latency is still outstanding afterwards.
        for (int i = 0; i < 6; ++i) {
            engine_->waitForWorkers();
            engine_->frame(16667);
        }
    }
    // Built together with the fixture, before SetUp runs. It is optional so that a test can end
    // the engine in mid-body with reset() and start a new one with emplace().
    std::optional<engine::Engine> engine_{std::in_place};
};

// --- typed views -----------------------------------------------------------------------

struct ViewCase {
    // One text with the reading expected from each typed view; nullopt means that the view must
    // throw RemoteConfigError.
    const char* text;
    std::optional<std::int64_t> asLong;
    std::optional<bool> asBool;
    std::optional<double> asDouble;
};

TEST(RemoteConfigValue, TypedViewsReadTheirFormAndThrowOnAnother) {
    // The large numbers probe the ranges. 4294967297 is 2^32 + 1 and would come back as 1 from a
    // 32-bit read. 99999999999999999999 is past the int64 maximum, so the long view throws while
    // the double view gives 1e20. 1e400 is past the double range as well, so no numeric view
    // accepts it. Among the whole numbers, 1 and 0 also read as booleans, but 42 doesn't.
    const ViewCase cases[] = {
        {"42", 42, std::nullopt, 42.0},
        {" -1 ", -1, std::nullopt, -1.0},
        {"4294967297", 4294967297LL, std::nullopt, 4294967297.0},
        {"1", 1, true, 1.0},
        {"0", 0, false, 0.0},
        {"1.5", std::nullopt, std::nullopt, 1.5},
        {"true", std::nullopt, true, std::nullopt},
        {"YES", std::nullopt, true, std::nullopt},
        {"off", std::nullopt, false, std::nullopt},
        {"", std::nullopt, false, std::nullopt},
        {"abc", std::nullopt, std::nullopt, std::nullopt},
        {"99999999999999999999", std::nullopt, std::nullopt, 1e20},
        {"1e400", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const ViewCase& c : cases) {
        const sdk::RemoteConfigValue v(c.text);
        // The text comes back untouched: " -1 " keeps its spaces here although the number views
        // skip them.
        EXPECT_EQ(v.stringValue(), c.text);
        if (c.asLong) EXPECT_EQ(v.longValue(), *c.asLong) << c.text;
        else EXPECT_THROW(v.longValue(), sdk::RemoteConfigError) << c.text;
        if (c.asBool) EXPECT_EQ(v.booleanValue(), *c.asBool) << c.text;
        else EXPECT_THROW(v.booleanValue(), sdk::RemoteConfigError) << c.text;
        if (c.asDouble) EXPECT_DOUBLE_EQ(v.doubleValue(), *c.asDouble) << c.text;
        else EXPECT_THROW(v.doubleValue(), sdk::RemoteConfigError) << c.text;
    }
}

// --- the script format ---------------------------------------------------------------------

TEST(RemoteConfigScriptFormat, ABadScriptNamesTheJsonPath) {
    // Problems are located from the root $ with .member and a zero-based [index], so a bad second
    // entry of "fetch" is reported at $.fetch[1].
    const std::pair<const char*, const char*> cases[] = {
        {"not json", "$: not JSON"},
        {"[1, 2]", "$: expected an object"},
        {R"({"values": 3})", "$.values: expected an object of values"},
        {R"({"values": {}, "fetch": [{"outcome": "okay"}]})", "$.fetch[0].outcome: unknown outcome \"okay\""},
        {R"({"values": {}, "fetch": ["ok", {"latencyMs": -5}]})", "$.fetch[1].latencyMs: expected a whole number"},
        {R"({"values": {}, "dependencies": {"status": "Nope"}})", "$.dependencies.status: unknown status \"Nope\""},
        {R"({"values": {}, "fetchDefault": {"thread": "ui"}})", "$.fetchDefault.thread: expected \"worker\" or \"main\""},
        {R"({"values": {}, "bogus": 1})", "$.bogus: unknown member"},
    };
    for (auto [text, problem] : cases) {
        RemoteConfigScript s;
        auto error = sdk::parseRemoteConfigScript(text, s);
        // Must stop the test when there is no error, since the next line dereferences it.
        ASSERT_TRUE(error) << text;
        EXPECT_NE(error->find(problem), std::string::npos) << *error;
    }
}

TEST(RemoteConfigScriptFormat, ValuesBecomeTheTextTheServiceSends) {
    RemoteConfigScript s;
    // A true result would be an error, so false means the script was read. This object has no
    // "values" member, and its own members are then taken as the values.
    ASSERT_FALSE(sdk::parseRemoteConfigScript(
        R"({"n": 7, "d": 0.25, "b": true, "s": "x", "t": {"levelTimes": []}, "z": null})", s));
    EXPECT_EQ(s.dependencies.status, sdk::DependencyStatus::Available);
    EXPECT_EQ(s.values.at("n"), "7");
    EXPECT_EQ(s.values.at("d"), "0.25");
    EXPECT_EQ(s.values.at("b"), "true");
    EXPECT_EQ(s.values.at("s"), "x");
    // Nested JSON is written out again in compact form: the space after the colon in the input is
    // gone.
    EXPECT_EQ(s.values.at("t"), R"({"levelTimes":[]})");
    EXPECT_EQ(s.values.at("z"), "");

    // The second form wraps the values and adds the behaviour. A plain string in "fetch" stands
    // for an entry with just that outcome, so "faulted" and the object after it make two entries.
    ASSERT_FALSE(sdk::parseRemoteConfigScript(
        R"({"values": {"k": 1}, "dependencies": "never", "fetch": ["faulted", {"outcome": "ok", "latencyMs": 250,
            "thread": "main"}], "fetchDefault": "throttled"})", s));
    // "never" is stored as an absent status, unlike the first script, where leaving out
    // "dependencies" gave Available.
    EXPECT_FALSE(s.dependencies.status);
    ASSERT_EQ(s.fetches.size(), 2u);
    EXPECT_EQ(s.fetches[0].outcome, sdk::FetchOutcome::Faulted);
    EXPECT_EQ(s.fetches[1].latencyMs, 250);
    EXPECT_EQ(s.fetches[1].thread, sdk::AnswerThread::Main);
    EXPECT_EQ(s.fetchDefault.outcome, sdk::FetchOutcome::Throttled);
}

// --- answers -----------------------------------------------------------------------------

TEST_F(RemoteConfigStandIn, WithoutAScriptNothingEverAnswers) {
    auto check = rc().checkAndFixDependenciesAsync();
    auto fetch = rc().fetchAsync(std::chrono::seconds(0));
    settle();
    // About ten seconds of engine time, which rules out an answer that is merely slow.
    frames(600);
    EXPECT_EQ(check.status(), TaskStatus::Running);
    EXPECT_EQ(fetch.status(), TaskStatus::Running);
    // Calls are recorded when they are made, whether or not an answer follows.
    EXPECT_EQ(rc().calls().size(), 2u);
}

// Links a scripted outcome to the two places where it shows: the status of the task and the shared
// last-fetch information. The reason is compared just for rows whose info is Failure; in the
// others it is a filler.
struct OutcomeCase {
    sdk::FetchOutcome outcome;
    TaskStatus task;
    sdk::LastFetchStatus info;
    sdk::FetchFailureReason reason;
};

TEST_F(RemoteConfigStandIn, EachFetchOutcomeEndsTheTaskAndTheSharedInformation) {
    // Task and information needn't agree. Pending completes the task yet leaves the information at
    // Pending, and Cancelled leaves Failure with the reason Invalid.
    const OutcomeCase cases[] = {
        {sdk::FetchOutcome::Ok, TaskStatus::Completed, sdk::LastFetchStatus::Success, sdk::FetchFailureReason::Invalid},
        {sdk::FetchOutcome::Faulted, TaskStatus::Faulted, sdk::LastFetchStatus::Failure, sdk::FetchFailureReason::Error},
        {sdk::FetchOutcome::Cancelled, TaskStatus::Cancelled, sdk::LastFetchStatus::Failure,
         sdk::FetchFailureReason::Invalid},
        {sdk::FetchOutcome::Throttled, TaskStatus::Faulted, sdk::LastFetchStatus::Failure,
         sdk::FetchFailureReason::Throttled},
        {sdk::FetchOutcome::Pending, TaskStatus::Completed, sdk::LastFetchStatus::Pending,
         sdk::FetchFailureReason::Invalid},
    };
    for (const OutcomeCase& c : cases) {
        // A new engine for each outcome keeps the cases apart. The Ok case activates "k", and the
        // later cases expect no keys at all.
        engine_.reset();
        engine_.emplace();
        RemoteConfigScript s = RemoteConfigScript::answering({{"k", "v"}});
        s.fetchDefault.outcome = c.outcome;
        rc().setScript(s);
        auto fetch = rc().fetchAsync(std::chrono::seconds(0));
        // The answer isn't delivered inside fetchAsync(), so the fetch still counts as in flight
        // here until settle() has run.
        EXPECT_EQ(rc().fetchesInFlight(), 1);
        settle();
        EXPECT_EQ(fetch.status(), c.task) << sdk::toString(c.outcome);
        EXPECT_EQ(rc().fetchesInFlight(), 0);
        const sdk::ConfigInfo info = rc().info();
        EXPECT_EQ(info.lastFetchStatus, c.info) << sdk::toString(c.outcome);
        if (c.info == sdk::LastFetchStatus::Failure) {
            EXPECT_EQ(info.lastFetchFailureReason, c.reason);
        }
        if (c.outcome == sdk::FetchOutcome::Throttled) {
            // A lower bound instead of an exact time, because settle() has already moved the
            // engine's clock on by about 0.1 s.
            EXPECT_EQ(info.throttledEndTime - engine_->wallClock().utcNow() > std::chrono::seconds(3500), true);
        }
        auto activated = rc().activateAsync();
        // Activation is complete on return, with no frame in between. The assertion also guards
        // the result() call below.
        ASSERT_TRUE(activated.isCompletedSuccessfully());
        // Only a successful fetch brings values.
        EXPECT_EQ(rc().keys().size(), c.outcome == sdk::FetchOutcome::Ok ? 1u : 0u) << sdk::toString(c.outcome);
        if (c.outcome == sdk::FetchOutcome::Ok) {
            EXPECT_TRUE(activated.result());
            EXPECT_EQ(rc().getValue("k").stringValue(), "v");
            // Stamped by the engine's wall clock (a fixed epoch headless), not the machine's.
            EXPECT_LE(info.fetchTime, engine_->wallClock().utcNow());
            // One second is ample, as settle() advances the clock by about a tenth of that.
            EXPECT_GE(info.fetchTime, engine_->wallClock().utcNow() - std::chrono::seconds(1));
        }
    }
}

TEST_F(RemoteConfigStandIn, LatencyCountsInTheEnginesRealTimeAndTheQueueRunsDryIntoTheDefault) {
    RemoteConfigScript s = RemoteConfigScript::answering({});
    // The single queued entry faults and the default succeeds, so the status of a fetch tells
    // which of the two served it.
    s.fetches.push_back({sdk::FetchOutcome::Faulted, 500});
    s.fetchDefault = {sdk::FetchOutcome::Ok, 0};
    rc().setScript(s);
    auto first = rc().fetchAsync(std::chrono::seconds(0));
    frames(20);  // a third of a second
    // Waiting first makes sure that Running means the 500 ms aren't over, and not that a worker is
    // late. 20 frames are 333 ms; the 20 after them reach 667 ms.
    engine_->waitForWorkers();
    EXPECT_EQ(first.status(), TaskStatus::Running);
    frames(20);
    engine_->waitForWorkers();
    EXPECT_EQ(first.status(), TaskStatus::Faulted);
    auto second = rc().fetchAsync(std::chrono::seconds(0));
    settle();
    EXPECT_EQ(second.status(), TaskStatus::Completed);
}

TEST_F(RemoteConfigStandIn, ContinuationsRunOnTheScriptedThread) {
    RemoteConfigScript s = RemoteConfigScript::answering({});
    s.fetches.push_back({sdk::FetchOutcome::Ok, 0, sdk::AnswerThread::Worker});
    s.fetches.push_back({sdk::FetchOutcome::Ok, 0, sdk::AnswerThread::Main});
    rc().setScript(s);
    const std::thread::id main = std::this_thread::get_id();
    // Atomic because the continuation below may run on a worker while the test thread goes on.
    std::atomic<int> onWorker{0}, onMain{0};
    auto note = [&](const sdk::SdkTask<sdk::Unit>&) {
        if (std::this_thread::get_id() == main) ++onMain;
        else ++onWorker;
    };
    rc().fetchAsync(std::chrono::seconds(0)).continueWith(note);
    rc().fetchAsync(std::chrono::seconds(0)).continueWith(note);
    settle();
    EXPECT_EQ(onWorker.load(), 1);
    EXPECT_EQ(onMain.load(), 1);
    // A continuation added to an ended task runs on a worker.
    auto done = rc().activateAsync();
    std::atomic<bool> late{false};
    done.continueWith([&](const sdk::SdkTask<bool>&) { late = std::this_thread::get_id() != main; });
    // No frame is needed, since the continuation runs on a worker. The wait also keeps `late`
    // alive until the continuation has written to it.
    engine_->waitForWorkers();
    EXPECT_TRUE(late.load());
}

TEST_F(RemoteConfigStandIn, TwoConcurrentFetchesShareOneLastFetchInformation) {
    RemoteConfigScript s = RemoteConfigScript::answering({{"k", "1"}});
    // The latencies leave a gap to look into: 12 frames are 200 ms, after the first end and before
    // the second, and 32 frames are 533 ms, after both.
    s.fetches.push_back({sdk::FetchOutcome::Ok, 100});
    s.fetches.push_back({sdk::FetchOutcome::Faulted, 300});
    rc().setScript(s);
    std::atomic<int> successSeen{0};
    RemoteConfig* config = &rc();
    auto a = config->fetchAsync(std::chrono::seconds(0));
    auto b = config->fetchAsync(std::chrono::seconds(0));
    a.continueWith([&, config](const sdk::SdkTask<sdk::Unit>&) {
        // Reads the shared information from inside the first fetch's continuation. It sees Success
        // because the second fetch, due at 300 ms, hasn't yet overwritten it.
        if (config->info().lastFetchStatus == sdk::LastFetchStatus::Success) ++successSeen;
    });
    EXPECT_EQ(config->fetchesInFlight(), 2);
    frames(12);
    engine_->waitForWorkers();
    EXPECT_EQ(a.status(), TaskStatus::Completed);
    EXPECT_EQ(b.status(), TaskStatus::Running);
    EXPECT_EQ(successSeen.load(), 1);
    EXPECT_EQ(config->info().lastFetchStatus, sdk::LastFetchStatus::Success);
    frames(20);
    engine_->waitForWorkers();
    EXPECT_EQ(b.status(), TaskStatus::Faulted);
    // The later end wrote over the earlier one.
    EXPECT_EQ(config->info().lastFetchStatus, sdk::LastFetchStatus::Failure);
    EXPECT_EQ(config->fetchesInFlight(), 0);
}

TEST_F(RemoteConfigStandIn, ACoroutineStillWaitingWhenTheEngineGoesUnwinds) {
    bool cancelled = false;
    // The captured reference lives in the lambda object and not in the coroutine frame, so `body`
    // and `cancelled` must both outlive the coroutine. The task is passed by value, which gives
    // the frame its own copy.
    auto body = [&cancelled](sdk::SdkTask<sdk::Unit> t) -> engine::Task<> {
        try {
            co_await sdk::onMainThread(t);
        } catch (const engine::TaskCancelled&) {
            cancelled = true;
        }
    };
    engine::forget(body(rc().fetchAsync(std::chrono::seconds(0))));  // unscripted: never ends
    frames(3);
    // Destroying the engine has to unwind the waiting coroutine before reset() returns, because
    // the flag is checked straight afterwards.
    engine_.reset();
    EXPECT_TRUE(cancelled);
}

TEST_F(RemoteConfigStandIn, AwaitingFromTheMainThreadResumesThereAfterAWorkerEnd) {
    rc().setScript(RemoteConfigScript::answering({}));
    std::optional<sdk::DependencyStatus> got;
    bool onMain = false;
    auto body = [&](sdk::SdkTask<sdk::DependencyStatus> t) -> engine::Task<> {
        // The await yields the ended task and not its value, so the status is read through
        // result().
        const auto ended = co_await sdk::onMainThread(t);
        got = ended.result();
        onMain = engine::Engine::get().isMainThread();
    };
    engine::forget(body(rc().checkAndFixDependenciesAsync()));
    settle();
    EXPECT_EQ(got, sdk::DependencyStatus::Available);
    EXPECT_TRUE(onMain);
}

// --- values from a web server -------------------------------------------------------------------

class RemoteConfigFromUrl : public RemoteConfigStandIn {
protected:
    void SetUp() override {
        RemoteConfigStandIn::SetUp();
        using S = engine::test::TestHttpServer;
        server.route("/config.json", S::reply(200, "OK", "application/json", R"({"first_inters_delay": 45})"));
        server.route("/script.json", S::reply(200, "OK", "application/json", R"({"values": {"a": "b"}})"));
        server.route("/broken.json", S::reply(200, "OK", "application/json", "{oops"));
        // 4096 spaces and "{}" make 4098 bytes of valid JSON, so it is the size limit of 1024 that
        // rejects it and not the parser.
        server.route("/big.json", S::reply(200, "OK", "application/json", std::string(4096, ' ') + "{}"));
        server.route("/slow.json", S::silence());
    }
    // Installs a fresh script that points at the server, then fetches and settles, so the returned
    // task has normally ended. The fetched values still need activateAsync() before getValue() or
    // keys() shows them.
    sdk::SdkTask<sdk::Unit> fetchFrom(const std::string& path) {
        RemoteConfigScript s = RemoteConfigScript::answering({});
        s.url = server.url(path);
        // Bounds the wait for /slow.json, whose route never replies.
        s.urlTimeoutMs = 400;
        s.urlMaxBytes = 1024;
        rc().setScript(s);
        auto t = rc().fetchAsync(std::chrono::seconds(0));
        settle();
        return t;
    }
    // Declared in the derived fixture, so it is destroyed before the engine in the base.
    engine::test::TestHttpServer server;
};

TEST_F(RemoteConfigFromUrl, AWorkerThreadReadsTheValuesFromTheServer) {
    auto t = fetchFrom("/config.json");
    EXPECT_EQ(t.status(), TaskStatus::Completed);
    (void)rc().activateAsync();
    EXPECT_EQ(rc().getValue("first_inters_delay").longValue(), 45);
    auto again = fetchFrom("/script.json");
    EXPECT_EQ(again.status(), TaskStatus::Completed);
    (void)rc().activateAsync();
    // The new set replaces the old one: first_inters_delay from the earlier fetch is gone, not
    // merged with "a".
    EXPECT_EQ(rc().keys(), std::vector<std::string>{"a"});
}

TEST_F(RemoteConfigFromUrl, AFailedRequestOnTheWorkerIsAFaultedFetch) {
    // /missing.json has no route and draws the 404 looked for below; the other paths fail by
    // content, size or time.
    for (const char* path : {"/missing.json", "/broken.json", "/big.json", "/slow.json"}) {
        engine_.reset();
        engine_.emplace();
        auto t = fetchFrom(path);
        EXPECT_EQ(t.status(), TaskStatus::Faulted) << path;
        EXPECT_EQ(rc().info().lastFetchStatus, sdk::LastFetchStatus::Failure) << path;
        EXPECT_TRUE(rc().keys().empty()) << path;
    }
    EXPECT_TRUE(engine::log::contains("HTTP 404"));
    EXPECT_TRUE(engine::log::contains("larger than 1024 bytes"));
}

}  // namespace
