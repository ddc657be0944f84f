// The mediation ad manager's show operations on the mediation SDK stand-in:
// what each request answers its caller, what stays on screen, the banner and
// MRec readiness budgets, the revenue event.
#include <gtest/gtest.h>

#include <stdexcept>
#include <variant>

#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "MediationFixture.h"

namespace ads_test {
namespace {

using KORM::InterVideoState;
using KORM::RewardVideoState;
using sdk::AdFormat;
using sdk::InitScript;
using sdk::LoadOutcome;
using sdk::ShowOutcome;

// Each test arranges the SDK script or a switch first and then calls ready(), because the set-ups
// and first loads inside ready() already depend on them. The tests read the manager's fields and
// the log directly, so a renamed field or a reworded log line breaks them.
class ShowTest : public MediationFixture {
protected:
    // Up and loaded: the SDK ready, every format set up and its first load answered.
    void ready() {
        // The order matters: the first settle() lets the SDK report, which schedules the banner,
        // interstitial and MRec set-up 2 s of game time later. The 2.1 s step just past that
        // delay, and the second settle() lets the loads started there be answered.
        startUp();
        settle();
        waitSeconds(2.1);
        settle();
    }
    // Real time passes while a full-screen ad is on screen (game time may be held).
    void watch(double seconds) { waitReal(seconds); }
    // The popup starts inactive, so a test that later finds it active knows the manager opened it.
    // It has to be handed over before the show call that may need it.
    engine::GameObject& noAdsPopup() {
        auto& popup = engine::GameObject::create("No Ads Popup");
        popup.setActive(false);
        manager->_popUpNoAd.reset(&popup);
        return popup;
    }
};

// --- interstitial ---------------------------------------------------------------------------

struct InterCase {
    // Becomes the suffix of the test's name, so it must be unique in the suite and hold only
    // characters that GoogleTest accepts in names.
    const char* name;
    // Runs before start-up. The lambdas are written outside the fixture, so they can use its
    // public members only, not protected helpers such as ready().
    std::function<void(ShowTest&)> arrange;
    std::vector<InterVideoState> heard;  // every answer the caller got, in order
    int reloads;                         // a new interstitial load follows the show (-1: retries anyway)
};

// Joins the fixture and the row type, which lets arrange take the running test itself as a
// ShowTest&.
class InterstitialResults : public ShowTest, public ::testing::WithParamInterface<InterCase> {};

// The body runs once per row. Comparing the whole vector of answers catches a missing answer, a
// wrong one and a repeated one in a single check.
TEST_P(InterstitialResults, AnswerTheCallerOnceAndLeaveNothingOnScreen) {
    const InterCase& c = GetParam();
    // Must come before ready(): a switch set afterwards would miss the set-up, and the first load
    // would already have been answered without the row's script.
    c.arrange(*this);
    ready();
    // Taken after ready(), so the first load is already counted and only a load caused by the
    // show, or by a retry, raises the number.
    const std::size_t loadsBefore = logCount("Start load Interstitial");
    std::vector<InterVideoState> heard;
    manager->ShowInterstitial([&](InterVideoState s) { heard.push_back(s); }, false);
    watch(8);
    settle();
    EXPECT_EQ(heard, c.heard);
    EXPECT_FALSE(manager->IsShowingAd) << "the level countdown runs again";
    // This asks only whether any load followed, not how many. Rows with -1 skip it, since their
    // back-off retries log new loads whether or not an ad was shown.
    if (c.reloads >= 0) EXPECT_EQ(logCount("Start load Interstitial") > loadsBefore, c.reloads == 1);
}

// The true and false in the last column become 1 and 0. SwitchedOff expects no answer at all while
// Offline expects one None, so a caller cannot count on hearing back when the format is off.
// NothingLoaded has an empty outcome list, so the error after it answers every load.
INSTANTIATE_TEST_SUITE_P(
    Cases, InterstitialResults,
    ::testing::Values(
        InterCase{"SwitchedOff", [](ShowTest& t) { t.manager->_isOffInters = true; }, {}, false},
        InterCase{"Offline", [](ShowTest&) { engine::Application::config().internet = false; },
                  {InterVideoState::None}, false},
        InterCase{"NothingLoaded",
                  [](ShowTest& t) { t.loads(AdFormat::Interstitial, {}, LoadOutcome::error(204, "No fill")); },
                  {InterVideoState::None}, -1},
        InterCase{"Watched", [](ShowTest&) {}, {InterVideoState::None}, true},
        InterCase{"FailsToDisplay",
                  [](ShowTest& t) { t.shows(AdFormat::Interstitial, {ShowOutcome::fail(-4205, "display failed")}); },
                  {InterVideoState::None}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Looks at the same show three times: right after the call, 1 s in and 9 s in. The caller must
// hear nothing until the ad has been dismissed.
TEST_F(ShowTest, AnInterstitialHoldsTheGameUntilItIsHidden) {
    ready();
    bool heard = false;
    manager->ShowInterstitial([&](InterVideoState) { heard = true; }, false);
    // Both flags are set inside the call, before any frame runs. Only IsShowingAd is cleared when
    // the ad is dismissed.
    EXPECT_TRUE(manager->IsShowingAd);
    EXPECT_TRUE(manager->isShowingInter);
    watch(1);
    EXPECT_TRUE(logContains("[3rdLib]==> Interstitial show! <=="));
    EXPECT_TRUE(logContains("[3rdLib]==> LogEvent ad_inter_show <=="));
    EXPECT_TRUE(manager->IsShowingAd);
    EXPECT_FALSE(heard);
    watch(8);
    EXPECT_TRUE(heard);
    EXPECT_TRUE(logContains("[3rdLib]==> Interstitial dismissed <=="));
    EXPECT_FALSE(manager->IsShowingAd);
    // The controller's result handling clears it; this caller did not.
    EXPECT_TRUE(manager->isShowingInter);
}

// Differs from a normal close: here the manager clears isShowingInter itself, as no ad was on
// screen for the caller to finish handling.
TEST_F(ShowTest, ADisplayFailureFreesTheScreenAndTheCountdown) {
    shows(AdFormat::Interstitial, {ShowOutcome::fail(-4205, "display failed")});
    ready();
    std::vector<InterVideoState> heard;
    manager->ShowInterstitial([&](InterVideoState s) { heard.push_back(s); }, false);
    // No watch() is needed, because a failed display ends the request without any viewing time.
    settle();
    EXPECT_EQ(heard, std::vector<InterVideoState>{InterVideoState::None});
    EXPECT_FALSE(manager->isShowingInter) << "the ad break may go on";
    EXPECT_FALSE(manager->IsShowingAd);
    EXPECT_TRUE(logContains("[3rdLib]==> Interstitial failed to display with error code: "));
}

// Keeps one vector per request, so an answer delivered to the wrong caller shows up in the other
// vector.
TEST_F(ShowTest, ASecondRequestWhileAnInterstitialIsOnScreenNeverTakesItsResult) {
    ready();
    std::vector<InterVideoState> first, second;
    manager->ShowInterstitial([&](InterVideoState s) { first.push_back(s); }, false);
    watch(1);
    manager->ShowInterstitial([&](InterVideoState s) { second.push_back(s); }, false);
    // Checked before another frame runs, so the None must come from within the second call and not
    // from the first ad's close.
    EXPECT_EQ(second, std::vector<InterVideoState>{InterVideoState::None}) << "answered at once";
    EXPECT_TRUE(first.empty());
    watch(8);
    settle();
    EXPECT_EQ(first, std::vector<InterVideoState>{InterVideoState::None});
    EXPECT_EQ(second.size(), 1u) << "the first ad's close is not the second request's result";
}

TEST_F(ShowTest, ACallbackThatThrowsIsLoggedAndTheReloadStillHappens) {
    ready();
    const std::size_t loadsBefore = logCount("Start load Interstitial");
    int calls = 0;
    manager->ShowInterstitial(
        [&](InterVideoState) {
            // Counted before the throw, so the check for exactly one call still works although the
            // callback never returns normally.
            ++calls;
            throw std::runtime_error("boom");
        },
        false);
    watch(8);
    settle();
    EXPECT_EQ(calls, 1);
    // The needle has to match the logged text letter for letter, including the exception's own
    // message.
    EXPECT_TRUE(logContains("[3rdLib]==> Faild invoke callback inter, error: boom <=="));
    EXPECT_GT(logCount("Start load Interstitial"), loadsBefore);
    // The stored callback must be empty even after it threw, otherwise a later close could call it
    // a second time.
    EXPECT_FALSE(manager->_callbackInter);
}

// --- rewarded ------------------------------------------------------------------------------

struct RewardCase {
    const char* name;
    std::function<void(ShowTest&)> arrange;
    std::vector<RewardVideoState> heard;
    // Tells apart rows that expect the same answers: SwitchedOff and ClosedEarly both hear
    // nothing, but only the second reached the SDK and so loads again.
    int shown;  // the SDK was asked to show, so a reload follows its end (-1: retries anyway)
};

class RewardedResults : public ShowTest, public ::testing::WithParamInterface<RewardCase> {};

// Passes false as the second argument, which keeps the no-ads popup out of these cases; the popup
// has its own test below.
TEST_P(RewardedResults, AnswerTheCallerAsTheAdEnded) {
    const RewardCase& c = GetParam();
    c.arrange(*this);
    ready();
    const std::size_t loadsBefore = logCount("Load reward Ad");
    std::vector<RewardVideoState> heard;
    manager->ShowRewardVideo([&](RewardVideoState s) { heard.push_back(s); }, false);
    watch(8);
    settle();
    EXPECT_EQ(heard, c.heard);
    EXPECT_FALSE(manager->IsShowingAd);
    if (c.shown >= 0) EXPECT_EQ(logCount("Load reward Ad") > loadsBefore, c.shown == 1);
}

// A failed display and a missing ad both answer None, so the answer alone does not tell a caller
// whether the SDK was asked to show. SwitchedOff and ClosedEarly answer nothing, so code waiting
// for a reply must cope with silence.
INSTANTIATE_TEST_SUITE_P(
    Cases, RewardedResults,
    ::testing::Values(
        RewardCase{"SwitchedOff", [](ShowTest& t) { t.manager->_isOffReward = true; }, {}, false},
        RewardCase{"NothingLoaded",
                   [](ShowTest& t) { t.loads(AdFormat::Rewarded, {}, LoadOutcome::error(204, "No fill")); },
                   {RewardVideoState::None}, -1},
        RewardCase{"Watched", [](ShowTest&) {}, {RewardVideoState::Watched}, true},
        // Closed before the reward: no answer at all.
        RewardCase{"ClosedEarly",
                   [](ShowTest& t) { t.shows(AdFormat::Rewarded, {ShowOutcome::closeEarly(1000)}); }, {}, true},
        RewardCase{"FailsToDisplay", [](ShowTest& t) { t.shows(AdFormat::Rewarded, {ShowOutcome::fail(-4205, "display failed")}); },
                   {RewardVideoState::None}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// With this outcome the ad stays open until its close button is tapped. That separates the two
// events: after 4 s the reward has been answered, while IsShowingAd still holds.
TEST_F(ShowTest, AWatchedRewardIsReportedBeforeTheAdCloses) {
    shows(AdFormat::Rewarded, {ShowOutcome::wait(3000)});
    ready();
    bool watched = false;
    manager->ShowRewardVideo([&](RewardVideoState s) { watched = s == RewardVideoState::Watched; }, true);
    watch(4);
    EXPECT_TRUE(watched);
    EXPECT_TRUE(manager->IsShowingAd) << "still on screen until closed";
    // Closing the ad, not earning the reward, is what clears IsShowingAd.
    tap(sdk::overlay_paths::kClose);
    settle();
    EXPECT_FALSE(manager->IsShowingAd);
    EXPECT_TRUE(logContains("[3rdLib]==> Reward closed! <=="));
}

// Makes the same request twice with no ad loaded. The first passes false and must leave the popup
// closed; the second passes true and must open it, so the flag alone decides.
TEST_F(ShowTest, NoRewardedAdOpensTheNoAdsPopupWhenAsked) {
    loads(AdFormat::Rewarded, {}, LoadOutcome::error(204, "No fill"));
    auto& popup = noAdsPopup();
    ready();
    bool heard = false;
    manager->ShowRewardVideo([&](RewardVideoState) { heard = true; }, false);
    EXPECT_FALSE(popup.activeSelf());
    manager->ShowRewardVideo([&](RewardVideoState) { heard = true; }, true);
    EXPECT_TRUE(heard);
    EXPECT_TRUE(popup.activeSelf());
    EXPECT_TRUE(logContains("Can show *NONE*"));
}

// --- banner ---------------------------------------------------------------------------------

TEST_F(ShowTest, ShowBannerWaitsForTheSetUpWithinABudgetThatIsNeverRefilled) {
    // The SDK never answers: nothing is ever set up.
    mediationPlan().init.mode = InitScript::Mode::Never;
    // The never-answering mode has to be set before this call, which starts the SDK.
    startUp();
    manager->ShowBanner();
    // The two waits bracket the end of the budget: at 15 s the show is still held back, at 21 s it
    // has happened. Ten waits of about 2 s each fit between them.
    waitReal(15);
    EXPECT_FALSE(logContains("[3rdLib]==> Show Banner <=="));
    EXPECT_FALSE(manager->isAdBanner);
    waitReal(6);
    // Ten waits spent: it goes ahead with a view that was never created.
    EXPECT_EQ(logCount("[3rdLib]==> Show Banner <=="), 1u);
    EXPECT_TRUE(manager->isAdBanner);
    // The counter has run down to 0 and stays there. The next ShowBanner() therefore finds nothing
    // left to wait for and logs its show before any frame runs.
    EXPECT_EQ(manager->initTimeBanner, 0);
    EXPECT_TRUE(logContains("[3rdLib]==> LogEvent ad_banner_show <=="));
    manager->ShowBanner();
    EXPECT_EQ(logCount("[3rdLib]==> Show Banner <=="), 2u) << "later calls show at once";
}

// Both waits are pending when the destroys come at 5 s, inside the budget. The 30 s that follow
// run well past the point where an uncancelled banner show would have been logged.
TEST_F(ShowTest, ADestroyDuringTheReadinessWaitCancelsTheShow) {
    mediationPlan().init.mode = InitScript::Mode::Never;
    startUp();
    manager->ShowBanner();
    manager->ShowMRec();
    waitReal(5);
    manager->DestroyBanner();
    manager->DestroyMRec();
    waitReal(30);
    EXPECT_FALSE(logContains("[3rdLib]==> Show Banner <=="));
    EXPECT_FALSE(logContains("[3rdLib]==> Show MRec <=="));
    EXPECT_FALSE(manager->isAdBanner);
    // A show asked for after the destroy is not affected.
    manager->ShowBanner();
    // No time passes between the call and this check, so this show has no readiness wait in front
    // of it.
    EXPECT_TRUE(logContains("[3rdLib]==> Show Banner <=="));
}

// Counts are compared rather than fixed, because the show call and a finished load can each log
// the line.
TEST_F(ShowTest, ABannerLoadShowsItAgainOnlyWhileItIsWanted) {
    ready();
    manager->ShowBanner();
    settle();
    const std::size_t shownOnce = logCount("[3rdLib]==> Show Banner <==");
    EXPECT_GE(shownOnce, 1u);
    manager->ManuallyLoadBanner();
    settle();
    EXPECT_GT(logCount("[3rdLib]==> Show Banner <=="), shownOnce) << "a fresh load shows it again";
    manager->DestroyBanner();
    // Counted again after the destroy, so the equality below covers the last load alone.
    const std::size_t beforeLoad = logCount("[3rdLib]==> Show Banner <==");
    manager->ManuallyLoadBanner();
    settle();
    EXPECT_EQ(logCount("[3rdLib]==> Show Banner <=="), beforeLoad) << "destroyed: it stays hidden";
}

// The switch is set after ready(), when the banner is already set up, so the refusal must come
// from ShowBanner() reading it at the call. ads_banner_show goes back to true before the second
// call, which leaves _isOffBanner as the only thing that can stop it.
TEST_F(ShowTest, TheBannerIsNotShownWhileSwitchedOffOrNotAllowed) {
    ready();
    Common::ads_banner_show = false;
    manager->ShowBanner();
    EXPECT_TRUE(logContains("log check !Common.ads_banner_show True"));
    Common::ads_banner_show = true;
    manager->_isOffBanner = true;
    manager->ShowBanner();
    EXPECT_TRUE(logContains("log check True"));
    settle();
    EXPECT_FALSE(logContains("[3rdLib]==> Show Banner <=="));
}

// --- MRec -----------------------------------------------------------------------------------

struct MRecCase {
    // Screen size and safe area are in pixels; x and y below are the expected position in
    // density-independent pixels.
    double W, H, dpi, safeY, safeH;
    float x, y;
};

// Needs no fixture, since the position is computed by a static function from its arguments alone.
class MRecPlacement : public ::testing::TestWithParam<MRecCase> {};

TEST_P(MRecPlacement, CentresTheViewInDensityIndependentPixels) {
    const MRecCase& c = GetParam();
    const auto [x, y] = KORM::AdManager::MRecPosition(c.W, c.H, c.dpi, c.safeY, c.safeH);
    EXPECT_FLOAT_EQ(x, c.x);
    EXPECT_FLOAT_EQ(y, c.y);
}

INSTANTIATE_TEST_SUITE_P(Screens, MRecPlacement,
                         ::testing::Values(MRecCase{1080, 2400, 480, 0, 2400, 30, 465},
                                           // A notch of 100 px above the safe area lifts the view by 100 px.
                                           MRecCase{1080, 2400, 480, 0, 2300, 30, 465 - 0.7375f * 100 / 3 - 100 / 3.0f},
                                           MRecCase{1080, 1920, 420, 0, 1920, float(540 * 160 / 420.0) - 150,
                                                    float(1920 * 0.7375 * 160 / 420) - 125}));

// With a density of 0 the 160 / dpi scale has no value, so the manager must skip the move and
// still show the view. Only dpi is changed in the copied profile, so the other values stay as they
// were.
TEST_F(ShowTest, AScreenWithoutDensityShowsTheMRecWithoutMovingIt) {
    engine::DeviceProfile profile = engine::Screen::profile();
    profile.dpi = 0;
    engine::Screen::setProfile(profile);
    ready();
    manager->ShowMRec();
    settle();
    EXPECT_TRUE(logContains("dpi 0"));
    EXPECT_TRUE(logContains("[3rdLib]==> Screen density unknown, MRec not moved <=="));
    EXPECT_TRUE(logContains("[3rdLib]==> Show MRec <=="));
}

// --- revenue --------------------------------------------------------------------------------

TEST_F(ShowTest, EveryPaidImpressionSendsItsRevenueStraightToAnalytics) {
    // The events are cleared after ready(), so whatever start-up sent cannot be taken for the
    // impression of this show. The null callback also checks that a caller may ask for no answer.
    ready();
    sdk::Analytics::instance().clear();
    manager->ShowInterstitial(nullptr, false);
    watch(8);
    settle();
    const auto events = sdk::Analytics::instance().events("ad_impression");
    // Fatal on purpose: front() on an empty list is undefined.
    ASSERT_FALSE(events.empty());
    const auto& e = events.front();
    std::vector<std::string> keys;
    for (const auto& p : e.params) keys.push_back(p.key);
    // Compares names and order together, so adding, dropping or reordering a parameter fails here.
    EXPECT_EQ(keys, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value",
                                               "currency"}));
    EXPECT_EQ(std::get<std::string>(e.find("ad_platform")->value), "AppLovin");
    EXPECT_EQ(std::get<std::string>(e.find("ad_unit_name")->value), kInterUnit);
    EXPECT_EQ(std::get<std::string>(e.find("currency")->value), "USD");
    // The value must travel as a number, not as text. The check is fatal because std::get<double>
    // throws when the variant holds another type.
    ASSERT_TRUE(std::holds_alternative<double>(e.find("value")->value));
    EXPECT_DOUBLE_EQ(std::get<double>(e.find("value")->value), 0.0015);
    EXPECT_TRUE(logContains("[3rdLib]==> Interstitial revenue paid <=="));
}

}  // namespace
}  // namespace ads_test
