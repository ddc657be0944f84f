// The mediation ad manager's start-up, set-ups, loads and retries on the
// mediation SDK stand-in.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "MediationFixture.h"

namespace ads_test {
namespace {

using sdk::AdFormat;
using sdk::InitScript;
using sdk::LoadOutcome;

// Seconds of game time until the named delayed call of the manager is due
// (empty when none is pending).
class StartUpTest : public MediationFixture {
protected:
    // Looks the call up by its exact method name and keeps the earliest when several are pending.
    // Times are in microseconds of game time: due at 5,000,000 with the clock at 3,000,000 gives
    // 2.0.
    std::optional<double> dueIn(std::string_view method) {
        std::optional<double> best;
        for (const auto& p : engine().scheduler().pendingInvokes()) {
            if (p.method != method) continue;
            const double in = (p.dueGameUs - engine::Time::gameMicros()) / 1e6;
            if (!best || in < *best) best = in;
        }
        return best;
    }
    // Frames until the log holds `count` lines with the needle (at most two minutes).
    bool stepUntilLogged(std::string_view needle, std::size_t count) {
        // 7200 frames are two minutes at 60 frames a second. The count covers the whole log since
        // the test began, so callers pass a running total, not the number of new lines. If the
        // lines are already there, no frame runs.
        for (int i = 0; i < 7200 && logCount(needle) < count; ++i) step();
        return logCount(needle) >= count;
    }
    // Frames until the set-up 2 s after the SDK's report has run (and not one more).
    void untilSetUp() {
        // settle() must come first, as it lets the SDK report and so schedules the call; without a
        // pending call the loop would end at once. The loop stops on the frame where the call has
        // run, so a test can still catch a failure on its own frame. 600 frames, or 10 s, bound
        // the wait.
        settle();
        for (int i = 0; i < 600 && dueIn("InitBannerAndInters"); ++i) step();
    }
    // Judged from the log, so it depends on the exact wording of that line.
    bool sdkReady() const { return logContains("[3rdLib]==> MAX SDK Initialized <=="); }
};

// --- the SDK answering at once, late or never ------------------------------------------

struct InitCase {
    const char* name;
    InitScript::Mode mode;
    // Real milliseconds, used by the Delay row; the other rows leave it at 0.
    std::int64_t delayMs;
};

class SdkAnswers : public StartUpTest, public ::testing::WithParamInterface<InitCase> {};

// One body serves three courses. Never checks that nothing starts and returns early, Delay first
// checks the silence before the answer, and then Delay and Now share the checks on what comes up
// at once and what comes 2 s later.
TEST_P(SdkAnswers, EveryFormatComesUpOnlyAfterTheSdkReportsItsInitialisation) {
    const InitCase& c = GetParam();
    // The plan must be filled in before startUp(), which starts the SDK.
    mediationPlan().init.mode = c.mode;
    mediationPlan().init.delayMs = c.delayMs;
    startUp();
    EXPECT_TRUE(logContains("[3rdLib]==========> Ad start Init! <=========="));
    step(2);
    if (c.mode == InitScript::Mode::Never) {
        // A full minute is far beyond the 2 s set-up delay, so set-ups that did not wait for the
        // SDK would have shown themselves.
        waitSeconds(60);
        EXPECT_FALSE(sdkReady());
        EXPECT_FALSE(logContains("Load reward Ad"));
        EXPECT_FALSE(logContains("Start load ad open/resume"));
        EXPECT_FALSE(logContains("Start load Interstitial"));
        EXPECT_FALSE(logContains("Init banner"));
        EXPECT_FALSE(manager->_isBannerInitDone);
        return;
    }
    if (c.mode == InitScript::Mode::Delay) {
        // Stops half a second short of the answer: 7000 ms gives 6.5 s. The settle() below then
        // carries the test past the answer.
        waitReal(c.delayMs / 1000.0 - 0.5);
        EXPECT_FALSE(sdkReady()) << "nothing before the SDK answers";
        EXPECT_FALSE(logContains("Load reward Ad"));
    }
    settle();
    // Fatal, because every check below assumes the SDK has reported.
    ASSERT_TRUE(sdkReady());
    // Rewarded and app-open at once, whatever the rewarded switch says.
    EXPECT_TRUE(logContains("[3rdLib]==> Load reward Ad mx-reward ! <=="));
    EXPECT_TRUE(logContains("[3rdLib]==> Start load ad open/resume! ID:mx-open <=="));
    EXPECT_FALSE(logContains("Start load Interstitial")) << "banner, interstitial and MRec come 2 s later";
    // Fatal, because the next line dereferences the optional. The tolerance there of 0.05 s allows
    // for a few frames between the report and this reading.
    ASSERT_TRUE(dueIn("InitBannerAndInters"));
    EXPECT_NEAR(*dueIn("InitBannerAndInters"), 2.0, 0.05);
    waitSeconds(2.1);
    settle();
    EXPECT_TRUE(logContains("[3rdLib]==> Start load Interstitial mx-inter <=="));
    EXPECT_TRUE(logContains("[3rdLib]==> Init banner <=="));
    EXPECT_TRUE(manager->_isBannerInitDone);
    EXPECT_TRUE(manager->_isMRecInitDone);
    // The SDK was ready before the set-ups: no readiness step was spent.
    EXPECT_FALSE(logContains("Waiting Max SDK init done!"));
    EXPECT_EQ(manager->initTimeBannerads, 10);
}

INSTANTIATE_TEST_SUITE_P(Init, SdkAnswers,
                         ::testing::Values(InitCase{"AtOnce", InitScript::Mode::Now, 0},
                                           InitCase{"Late", InitScript::Mode::Delay, 7000},
                                           InitCase{"Never", InitScript::Mode::Never, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The SDK never answers here, so the callback cannot come from its report. No frame runs between
// Init() and the check either, so it must be called from within Init().
TEST_F(StartUpTest, InitReportsDoneAtOnceWithoutWaitingForTheSdk) {
    mediationPlan().init.mode = InitScript::Mode::Never;
    remoteRead();
    step();
    bool done = false;
    manager->Init([&] { done = true; });
    EXPECT_TRUE(done);
}

TEST_F(StartUpTest, WithoutTheRemoteReadTheCompiledIdsStay) {
    // Copied before any frame runs. The last check of the test makes sure the comparison is not
    // between two blank ids.
    const std::string compiled = manager->_InterstitialAdUnitID;
    step(120);
    EXPECT_EQ(manager->_InterstitialAdUnitID, compiled);
    EXPECT_FALSE(compiled.empty());
}

// Covers both what is replaced and what still starts afterwards. The banner checks its id before
// setting up; the interstitial does not and still starts a load, and the MRec keeps its own id and
// comes up as usual.
TEST_F(StartUpTest, EmptyRemoteIdsReplaceTheCompiledOnesAndTheBannerStaysUnset) {
    Common::ads_banner_show = true;
    Common::ads_banner_id_max = "";
    Common::ads_inter_id_max = "";
    Common::ads_reward_id_max = "";
    Common::ads_aoa_id_max = "";
    const std::string mrec = manager->_MRecAdUnitID;
    step();
    EXPECT_EQ(manager->_BannerAdUnitID, "");
    EXPECT_EQ(manager->_InterstitialAdUnitID, "");
    EXPECT_EQ(manager->_RewardedAdUnitID, "");
    // Fatal, since the next line reads entry 0.
    ASSERT_EQ(manager->_OpenAdUnitIDs.size(), 1u);
    EXPECT_EQ(manager->_OpenAdUnitIDs[0], "");
    EXPECT_EQ(manager->_MRecAdUnitID, mrec) << "the MRec id is only compiled in";
    manager->Init(nullptr);
    settle();
    waitSeconds(2.1);
    settle();
    EXPECT_FALSE(logContains("Init banner")) << "a blank banner id sets nothing up";
    EXPECT_FALSE(manager->_isBannerInitDone);
    EXPECT_TRUE(logContains("[3rdLib]==> Start load Interstitial  <=="));
    EXPECT_TRUE(manager->_isMRecInitDone);
}

// The list is emptied before start-up, so its single entry afterwards must have been added by the
// manager and not overwritten in place. Asking for entry 1, past the end, must answer false.
TEST_F(StartUpTest, ASceneWithoutAppOpenUnitsTakesTheRemoteOneAsItsOnlyEntry) {
    manager->_OpenAdUnitIDs.clear();
    startUp();
    settle();
    ASSERT_EQ(manager->_OpenAdUnitIDs.size(), 1u);
    EXPECT_EQ(manager->_OpenAdUnitIDs[0], kOpenUnit);
    EXPECT_TRUE(logContains("Start load ad open/resume! ID:mx-open"));
    EXPECT_TRUE(manager->AdsOpenIsLoaded(0));
    EXPECT_FALSE(manager->AdsOpenIsLoaded(1));
}

// Calls the app-open methods directly, without startUp(), so nothing refills the list. Each must
// cope with index 0 having no entry. The last two calls have no expectation: they only have to
// return normally.
TEST_F(StartUpTest, AnEmptyAppOpenListLoadsNothingAndShowsNothing) {
    mediationPlan().init.mode = InitScript::Mode::Never;
    manager->_OpenAdUnitIDs.clear();
    manager->LoadAdOpen(0);
    EXPECT_TRUE(logContains("No app open ad unit for ID: 0"));
    EXPECT_FALSE(manager->AdsOpenIsLoaded(0));
    bool heard = false;
    manager->ShowAdOpen([&](bool) { heard = true; });
    EXPECT_FALSE(heard) << "the resume form does nothing without entries";
    manager->OnAppStateChanged(true);
    step();
}

TEST_F(StartUpTest, SwitchesAreReadAtSetUpOnly) {
    startUp();
    settle();
    // Switched off between the SDK's report and the set-ups 2 s later...
    manager->_isOffInters = true;
    // These are set after the SDK's report and before the 2 s have passed, so the delayed set-up
    // is the first to see them.
    manager->_isOffBanner = true;
    waitSeconds(2.1);
    settle();
    // ...and on again: the formats stay unset for the run.
    manager->_isOffInters = false;
    manager->_isOffBanner = false;
    waitSeconds(30);
    settle();
    EXPECT_FALSE(logContains("Start load Interstitial"));
    EXPECT_FALSE(logContains("Init banner"));
    // Shows that the delayed set-up did run, so the two missing formats are due to their switches.
    EXPECT_TRUE(manager->_isMRecInitDone);
}

// The 10 s are real time, as game time stands still at scale 0. They are five times the delay, so
// a set-up counted on the real clock would have run. Back at scale 1, the delay still has to pass
// in game time.
TEST_F(StartUpTest, TimeScaleZeroHoldsTheDelayedSetUp) {
    startUp();
    settle();
    engine::Time::setTimeScale(0);
    waitReal(10);
    EXPECT_FALSE(logContains("Start load Interstitial"));
    engine::Time::setTimeScale(1);
    waitSeconds(2.1);
    EXPECT_TRUE(logContains("Start load Interstitial"));
}

// --- analytics ------------------------------------------------------------------------------

TEST_F(StartUpTest, LoadsAreReportedThroughTheWrappersOnceTheirFetchHasSucceeded) {
    // The order matters: the answers are prepared before Init() starts the fetch, the workers
    // finish it, and a frame lets its result arrive. Only then do the ads start, since reports
    // made before a successful fetch are not sent through the wrappers.
    answerRemoteFetches();
    KORM::FirebaseManager::Instance()->Init(nullptr);
    waitForWorkers();
    step();
    ASSERT_TRUE(KORM::FirebaseManager::Instance()->IsFetchDone());
    // Only the first interstitial load fails, which is enough for the ad_inter_fail checked at the
    // end.
    loads(AdFormat::Interstitial, {noFill()});
    startUp();
    settle();
    waitSeconds(2.1);
    settle();
    // (event name, parameter, value) as the wrappers clean and send them.
    auto sent = [](const char* name, const char* key, const char* value) {
        // Searches every event of that name, because ad_event is sent many times with different
        // parameters and the order is not part of the check.
        for (const auto& e : sdk::Analytics::instance().events(name))
            if (const auto* p = e.find(key); p && std::get<std::string>(p->value) == value) return true;
        return false;
    };
    // The part between ad_ and _load_stats is blank when a load is requested and reads StandIn
    // once it is done. Requests and results therefore arrive under different parameter names.
    EXPECT_TRUE(sent("ad_event", "ad__load_stats", "ad_reward_load"));
    EXPECT_TRUE(sent("ad_event", "ad_StandIn_load_stats", "ad_reward_load_done"));
    EXPECT_TRUE(sent("ad_event", "ad__load_stats", "ad_open_load")) << "the app-open variant reports the type open";
    EXPECT_TRUE(sent("ad_event", "ad_StandIn_load_stats", "ad_open_load_done"));
    EXPECT_TRUE(sent("ad_open_load", "value", "1"));
    EXPECT_TRUE(sent("ad_event", "ad__load_stats", "ad_banner_load"));
    EXPECT_TRUE(sent("ad_event", "ad__load_stats", "ad_MRec_load"));
    EXPECT_TRUE(sent("ad_event", "ad__load_stats", "ad_inter_load"));
    EXPECT_TRUE(sent("ad_inter_fail", "value", "1"));
}

// --- retries ----------------------------------------------------------------------------

struct RetryCase {
    const char* name;
    AdFormat format;
    // Compared with the scheduler's pending names, so it must follow any rename of the manager's
    // method.
    const char* method;  // the delayed call by name
    int failures;
    // Indexed by failure number, so it needs at least as many entries as failures.
    std::vector<double> delays;  // the back-off after each failure; 0: no retry
};

class Retries : public StartUpTest, public ::testing::WithParamInterface<RetryCase> {};

// Every load of the format fails. Each round waits for the next failure, reads the delay just
// scheduled, then steps past it so the retry runs and fails in turn.
TEST_P(Retries, FollowTheBackOffInGameTime) {
    const RetryCase& c = GetParam();
    loads(c.format, {}, noFill());
    startUp();
    // Rewarded ads load as soon as the SDK is ready, the others 2 s later.
    if (c.format != AdFormat::Rewarded) untilSetUp();
    // The last branch takes any format not named above, so a row for another format needs a branch
    // of its own.
    const char* failed = c.format == AdFormat::Banner       ? "Banner ad failed to load"
                         : c.format == AdFormat::MRec       ? "MRec ad failed to load"
                         : c.format == AdFormat::Rewarded   ? "Rewarded ad failed to load"
                                                            : "Interstitial failed to load";
    for (int i = 0; i < c.failures; ++i) {
        // Read on the frame of the failure, when the delayed call has just been made.
        if (!stepUntilLogged(failed, i + 1)) {
            // Reached by the banner's 12th round: the 11th failure scheduled nothing, so another
            // never comes and its entry must be 0.
            EXPECT_EQ(c.delays[i], 0) << "failure " << i + 1 << " never came";
            continue;
        }
        const auto due = dueIn(c.method);
        if (c.delays[i] == 0) {
            EXPECT_FALSE(due) << "failure " << i + 1 << " schedules nothing";
            continue;
        }
        ASSERT_TRUE(due) << "failure " << i + 1;
        // The tight tolerance works only because no frame has passed since the failure; one frame
        // at 60 a second would already be off by about 0.017.
        EXPECT_NEAR(*due, c.delays[i], 1e-6) << "failure " << i + 1;
        waitSeconds(*due + 0.01);
    }
}

// Doubles from 2 s up to 64 s at the sixth failure and stays there.
const std::vector<double> kSeven = {2, 4, 8, 16, 32, 64, 64};

// MRec has an eighth entry to show that the cap holds. The banner has ten delays followed by two
// zeros: its 11th failure schedules nothing and the 12th never happens.
INSTANTIATE_TEST_SUITE_P(
    Formats, Retries,
    ::testing::Values(
        RetryCase{"Interstitial", AdFormat::Interstitial, "LoadInterstitial", 7, kSeven},
        RetryCase{"Rewarded", AdFormat::Rewarded, "LoadRewardedAd", 7, kSeven},
        RetryCase{"MRec", AdFormat::MRec, "ManuallyLoadMRec", 8, {2, 4, 8, 16, 32, 64, 64, 64}},
        // The banner gives up at its 11th failure in all.
        RetryCase{"Banner", AdFormat::Banner, "ManuallyLoadBanner", 12,
                  {2, 4, 8, 16, 32, 64, 64, 64, 64, 64, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartUpTest, TheBannerStopsRetryingAfterItsEleventhFailure) {
    loads(AdFormat::Banner, {}, noFill());
    startUp();
    settle();
    waitSeconds(2.1);
    // Each round lets one load fail and then steps over its back-off. In the 11th round nothing is
    // pending, so the wait is skipped.
    for (int i = 0; i < 11; ++i) {
        settle();
        if (auto due = dueIn("ManuallyLoadBanner")) waitSeconds(*due + 0.01);
    }
    settle();
    EXPECT_EQ(manager->bannerRetryAttempt, 11);
    EXPECT_EQ(logCount("[3rdLib]==> Max retry reached, stop retrying banner load <=="), 1u);
    EXPECT_TRUE(logContains("[3rdLib]==> LogEvent ad_banner_fail_stop_retry <=="));
    // Ten and not eleven, as the last failure sends the stop event instead. The closing arrow in
    // the needle keeps ad_banner_fail_stop_retry out of this count.
    EXPECT_EQ(logCount("[3rdLib]==> LogEvent ad_banner_fail <=="), 10u);
    EXPECT_TRUE(logContains("[3rdLib]==> Banner ad failed to load with error code: NoFill <=="));
    // More than three times the longest back-off of 64 s, so a late retry would have run by now.
    waitSeconds(200);
    EXPECT_FALSE(dueIn("ManuallyLoadBanner"));
}

// The five outcomes are used in order, one per load. The back-off climbs 2, 4, 8, and without the
// reset the next failure would wait 16 s.
TEST_F(StartUpTest, OneSuccessfulLoadBringsTheInterstitialBackOffDownToTwoSeconds) {
    loads(AdFormat::Interstitial, {noFill(), noFill(), noFill(), LoadOutcome::fill(), noFill()});
    startUp();
    untilSetUp();
    std::size_t failures = 0;
    for (double expected : {2.0, 4.0, 8.0}) {
        // No explicit wait is needed between rounds, since stepping up to two minutes covers the
        // pending back-off. The count grows because earlier failures stay in the log.
        ASSERT_TRUE(stepUntilLogged("Interstitial failed to load", ++failures));
        ASSERT_TRUE(dueIn("LoadInterstitial"));
        EXPECT_NEAR(*dueIn("LoadInterstitial"), expected, 1e-6);
    }
    // The fourth load fills...
    ASSERT_TRUE(stepUntilLogged("[3rdLib]==> Interstitial loaded <==", 1));
    EXPECT_EQ(manager->interstitialRetryAttempt, 0);
    EXPECT_TRUE(manager->InterstitialIsLoaded());
    // ...and the fifth, after the next show, fails again: back to 2 s.
    manager->ShowInterstitial(nullptr, false);
    // The fourth failure in the whole log, three of them from before the fill. The frames stepped
    // here also carry the shown ad to its end, after which the fifth load starts.
    ASSERT_TRUE(stepUntilLogged("Interstitial failed to load", 4));
    EXPECT_NEAR(*dueIn("LoadInterstitial"), 2.0, 1e-6);
}

// The last settle() before the count lets the first load fail, so a 2 s retry is pending when time
// stops. It must outlast 30 real seconds and run once game time moves again.
TEST_F(StartUpTest, RetriesStandStillAtTimeScaleZero) {
    loads(AdFormat::Interstitial, {}, noFill());
    startUp();
    settle();
    waitSeconds(2.1);
    settle();
    const std::size_t loadsBefore = logCount("Start load Interstitial");
    engine::Time::setTimeScale(0);
    waitReal(30);
    EXPECT_EQ(logCount("Start load Interstitial"), loadsBefore);
    engine::Time::setTimeScale(1);
    waitSeconds(2.1);
    EXPECT_GT(logCount("Start load Interstitial"), loadsBefore);
}

}  // namespace
}  // namespace ads_test
