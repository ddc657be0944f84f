// The direct network's formats on the stand-in SDK: start-up, the app-open
// gates, the banner back-off, rewarded retries and expiry, the interstitial
// after a failed load, paid values and the app-open close.
#include <cmath>
#include <vector>

#include "engine/core/Application.h"
#include "sdk/admob/MobileAds.h"
#include "tests/game/ads/ControllerFixture.h"

using Utilities::Common;
using sdk::AdFormat;
using sdk::LoadOutcome;
using sdk::ShowOutcome;

namespace {

class DirectPath : public ads_test::ControllerFixture {
protected:
    // The ids go onto the controller once build() has created it, and have to be there before
    // startDirect(), whose first loads use them.
    void buildWithUnits() {
        build();
        ads->adUnitAppOpen = "app-open";
        ads->adUnitBannerCollapse = "banner";
        ads->interstitialAdUnitId = "inter";
        ads->rewardedAdUnitId = "rewarded";
    }
    // Returns a reference into the live plan. Edit it before startDirect() if the change is meant
    // for the first loads.
    sdk::UnitScript& script(AdFormat format) { return plan().admob.formats[format].all; }
    std::size_t calls(const char* name) { return services().recorder().count(name); }
    // Seconds of game time between consecutive calls of this name.
    std::vector<long> gaps(const char* name) {
        std::vector<long> out;
        auto list = services().recorder().named(name);
        // Starts at the second call, so none or one call gives an empty list. Calls at 0, 5 and 10
        // s give {5, 5}; rounding absorbs the fraction of a second that frame steps add.
        for (std::size_t i = 1; i < list.size(); ++i)
            out.push_back(std::lround(double(list[i].gameUs - list[i - 1].gameUs) / 1e6));
        return out;
    }
};

TEST_F(DirectPath, EventsGoToTheMainThreadFromTheStartAndNothingLoadsBeforeTheSdk) {
    // Switched on so that the banner's own gate is open and only the SDK that has not started can
    // stop the load.
    Common::ads_banner_show = true;
    buildWithUnits();
    EXPECT_TRUE(sdk::admob::MobileAds::RaiseAdEventsOnUnityMainThread());
    // A remote read that lands after the loading scene: no loads on an SDK nobody started.
    ads->ShowBannerAd();
    Common::ads_reward_type = 1;
    ads->ShowRewardedAd();
    settle();
    // Long enough for a delayed retry to show up, as rewarded loads are retried after 5 s.
    waitSeconds(30);
    EXPECT_EQ(calls("BannerView.LoadAd"), 0u);
    EXPECT_EQ(calls("RewardedAd.Load"), 0u);
    EXPECT_TRUE(logContains("the direct network is not initialised: no banner requested"));

    startDirect();
    EXPECT_EQ(calls("AppOpenAd.Load"), 1u);
    EXPECT_EQ(calls("InterstitialAd.Load"), 1u);
    EXPECT_EQ(calls("RewardedAd.Load"), 1u);
    EXPECT_GE(calls("MobileAds.Initialize"), 2u);  // once more for the interstitial
    ads->ShowBannerAd();
    settle();
    EXPECT_EQ(calls("BannerView.LoadAd"), 1u);
    EXPECT_TRUE(logContains("Banner ad loaded."));
}

TEST_F(DirectPath, AnAppOpenAdExpiresAfterFourHoursAndIsNotReplaced) {
    buildWithUnits();
    startDirect();
    EXPECT_TRUE(ads->IsAppOpenAdAvailable());
    // 14340 s, a minute short of the four hours. The 120 s added below make 14460, a minute past
    // them.
    advanceClock(4 * 3600 - 60);
    EXPECT_TRUE(ads->IsAppOpenAdAvailable());
    advanceClock(120);
    EXPECT_FALSE(ads->IsAppOpenAdAvailable());
    EXPECT_TRUE(logContains("log check DateTime.Now < appOpenExpireTime False"));
    EXPECT_FALSE(ads->ShowAppOpenAd());
    settle();
    EXPECT_EQ(calls("AppOpenAd.Show"), 0u);
    EXPECT_EQ(calls("AppOpenAd.Load"), 1u);  // an expired ad is not reloaded
}

TEST_F(DirectPath, AppOpenGates) {
    struct Case {
        const char* name;
        bool off;
        double sinceLastShow;  // seconds; < 0: no app-open ad shown yet
        bool shown;
    };
    // The last two rows lie on either side of a 100 s minimum between two app-open ads.
    const Case cases[] = {
        {"first of the run", false, -1, true},
        {"switched off", true, -1, false},
        {"99 s after the last", false, 99, false},
        {"101 s after the last", false, 101, true},
    };
    buildWithUnits();
    startDirect();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ads->is_offAOA = c.off;
        // Every row runs on the same controller, so the time left by the previous row's show is
        // wiped first. The minimum date stands for no show yet.
        ads->lastTimeShowAOA = Advertisements::DateTime::min();
        if (c.sinceLastShow >= 0) {
            ads->lastTimeShowAOA = engine().wallClock().utcNow();
            advanceClock(c.sinceLastShow);
        }
        // Makes sure an ad is loaded, so that a refusal can only come from the gate under test.
        ASSERT_TRUE(ads->IsAppOpenAdAvailable());
        // The recorder counts on across the rows, so each row compares with its own starting
        // count.
        const std::size_t before = calls("AppOpenAd.Show");
        EXPECT_EQ(ads->ShowAppOpenAd(), c.shown);
        EXPECT_EQ(calls("AppOpenAd.Show"), before + (c.shown ? 1 : 0));
        // A shown ad closes after its countdown and the next one loads 1 s of game time later.
        settle();
        waitSeconds(1.5);
        settle();
    }
}

TEST_F(DirectPath, ClosingTheAppOpenAdClearsTheMediationFlagAndCallsItsCallbackOnce) {
    buildWithUnits();
    startDirect();
    // Keeps each argument as well as the number of calls: the expected {false} means one call,
    // with false.
    std::vector<bool> heard;
    mediation->IsShowingAd = true;
    mediation->_callbackOpenAD = [&](bool closed) { heard.push_back(closed); };
    ASSERT_TRUE(ads->ShowAppOpenAd());
    settle();
    EXPECT_TRUE(logContains("App open ad closed."));
    EXPECT_FALSE(mediation->IsShowingAd);
    EXPECT_EQ(heard, std::vector<bool>{false});
    EXPECT_FALSE(mediation->_callbackOpenAD);
    waitSeconds(1.2);
    settle();
    // One load from the start-up and one after the close, which comes 1 s later and so within the
    // 1.2 s waited.
    EXPECT_EQ(calls("AppOpenAd.Load"), 2u);
}

TEST_F(DirectPath, AFailedAppOpenShowLeavesTheMediationFlagAndReloads) {
    script(AdFormat::AppOpen).showDefault = ShowOutcome::fail(1, "nope");
    buildWithUnits();
    startDirect();
    int heard = 0;
    mediation->IsShowingAd = true;
    mediation->_callbackOpenAD = [&](bool) { ++heard; };
    // True only says that the show was asked for. The scripted failure arrives during settle().
    ASSERT_TRUE(ads->ShowAppOpenAd());
    settle();
    EXPECT_TRUE(logContains("App open ad failed to show with error: nope"));
    // Only a close clears the flag and runs the callback; a failed show leaves both as they were,
    // yet still leads to a reload.
    EXPECT_TRUE(mediation->IsShowingAd);
    EXPECT_EQ(heard, 0);
    waitSeconds(1.2);
    settle();
    EXPECT_EQ(calls("AppOpenAd.Load"), 2u);
}

TEST_F(DirectPath, BannerBackOffDoublesToSixtyFourSecondsOfGameTime) {
    Common::ads_banner_show = true;
    script(AdFormat::Banner).loadDefault = LoadOutcome::error(3, "No fill.");
    buildWithUnits();
    startDirect();
    ads->ShowBannerAd();
    // The delays add up to 190 s, so the eighth load falls just inside the 191 s waited. Eight
    // loads make seven gaps, and the second 64 shows that the doubling has stopped, where it would
    // otherwise reach 128.
    waitSeconds(2 + 4 + 8 + 16 + 32 + 64 + 64 + 1);
    EXPECT_EQ(gaps("BannerView.LoadAd"), (std::vector<long>{2, 4, 8, 16, 32, 64, 64}));
    EXPECT_TRUE(logContains("Banner ad failed to load with error: No fill."));
    // Paused, nothing is retried.
    const std::size_t loads = calls("BannerView.LoadAd");
    engine::Time::setTimeScale(0);
    // Over three times the longest delay, in real time, so a retry timed by the real clock would
    // show.
    waitReal(200);
    EXPECT_EQ(calls("BannerView.LoadAd"), loads);
}

TEST_F(DirectPath, BannerGates) {
    struct Case {
        const char* name;
        bool offBanner, bannerShow, canShowBanner;
        bool loads;
    };
    // Each row after the first closes a single gate, so a missing load points to that gate alone.
    const Case cases[] = {
        {"all open", false, true, true, true},
        {"switched off", true, true, true, false},
        {"ads_banner_show false", false, false, true, false},
        {"after a tap-through", false, true, false, false},
    };
    buildWithUnits();
    startDirect();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ads->is_offBanner = c.offBanner;
        Common::ads_banner_show = c.bannerShow;
        ads->can_show_banner = c.canShowBanner;
        const std::size_t before = calls("BannerView.LoadAd");
        // Called directly rather than through ShowBannerAd, so the choice of network plays no
        // part.
        ads->RequestBannerAdaptive();
        EXPECT_EQ(calls("BannerView.LoadAd"), before + (c.loads ? 1 : 0));
        settle();
    }
}

TEST_F(DirectPath, HideAndDestroyReachTheDirectBannerView) {
    Common::ads_banner_show = true;
    buildWithUnits();
    startDirect();
    ads->ShowBannerAd();
    settle();
    ads->HideBannerAd();
    EXPECT_EQ(calls("BannerView.Hide"), 1u);
    ads->DestroyBannerAd();
    EXPECT_EQ(calls("BannerView.Destroy"), 1u);
    EXPECT_FALSE(logContains("[3rdLib]==> Destroy banner <=="));  // not the mediation banner
}

TEST_F(DirectPath, TheInspectorOpensOnTheDirectNetwork) {
    buildWithUnits();
    startDirect();
    ads->Inspector();
    EXPECT_EQ(calls("MobileAds.OpenAdInspector"), 1u);
}

TEST_F(DirectPath, RewardedLoadsAreRetriedEveryFiveSeconds) {
    // Three failures are queued; once they are used up the default outcome fills. The loads come
    // at about 0, 5, 10 and 15 s, which is why 16 s are waited and three gaps expected.
    script(AdFormat::Rewarded).loads = {LoadOutcome::error(3, "No fill."), LoadOutcome::error(3, "No fill."),
                                        LoadOutcome::error(3, "No fill.")};
    buildWithUnits();
    startDirect();
    waitSeconds(16);
    EXPECT_EQ(gaps("RewardedAd.Load"), (std::vector<long>{5, 5, 5}));
    EXPECT_TRUE(logContains("Rewarded ad failed to load: No fill."));
    EXPECT_TRUE(logContains("Rewarded ad loaded successfully."));
}

TEST_F(DirectPath, AnExpiredRewardedAdPaysNothingAndIsReplaced) {
    buildWithUnits();
    startDirect();
    Common::ads_reward_type = 1;
    // Any code other than the 0 set by SetUp would do: it shows below that nothing has reset it.
    Advertisements::TYPE_REWARD = 4;
    // 301 s, one second past the five minutes a rewarded ad is kept.
    advanceClock(5 * 60 + 1);
    ads->ShowRewardedAd();
    settle();
    EXPECT_TRUE(logContains("Rewarded ad is not ready. Requesting new ad..."));
    EXPECT_EQ(calls("RewardedAd.Show"), 0u);
    // The start-up load plus the replacement that the refused show asked for.
    EXPECT_EQ(calls("RewardedAd.Load"), 2u);
    waitReal(1);
    EXPECT_EQ(Advertisements::TYPE_REWARD, 4);  // still pending: no dispatch ran
}

TEST_F(DirectPath, AnEmptyRewardedUnitIsReportedAndTheFirstShowRequestsOne) {
    buildWithUnits();
    // Blanked after buildWithUnits() has filled it and before startDirect() makes its first loads.
    ads->rewardedAdUnitId = "";
    startDirect();
    EXPECT_TRUE(logContains("Rewarded ad unit ID is not set."));
    EXPECT_EQ(calls("RewardedAd.Load"), 0u);
    Common::ads_reward_type = 1;
    ads->ShowRewardedAd();
    EXPECT_TRUE(logContains("Rewarded ad is not ready. Requesting new ad..."));
    EXPECT_EQ(calls("RewardedAd.Load"), 1u);
}

TEST_F(DirectPath, OneFailedInterstitialLoadEndsTheDirectInterstitialForTheRun) {
    // Only the first load fails. A second one would fill and could be shown, so the counts below
    // prove that none was requested.
    script(AdFormat::Interstitial).loads = {LoadOutcome::error(3, "No fill.")};
    // With a capping of 1 s, the 1.5 s wait in the loop reopens it each time. Otherwise the second
    // and third requests would stop at the capping and never reach the check for a loaded ad.
    Common::ads_inter_duration = 1;
    buildWithUnits();
    startDirect();
    EXPECT_TRUE(logContains("Interstitial ad failed to load: No fill."));
    Common::ads_inter_type = 1;
    for (int i = 0; i < 3; ++i) {
        ads->ShowInterstitialAd();
        settle();
        waitSeconds(1.5);
    }
    EXPECT_EQ(calls("InterstitialAd.Show"), 0u);
    EXPECT_EQ(calls("InterstitialAd.Load"), 1u);
    EXPECT_TRUE(logContains("ShowInterstitialAd: isInterstitialAvailable = False"));
}

TEST_F(DirectPath, PaidValuesToTheMicroUnit) {
    sdk::PaidValue paid;
    // Micros are millionths of the currency unit, so 1234567 has to be reported as 1.234567.
    paid.micros = 1234567;
    paid.currency = "EUR";
    // Set before startDirect(), because the ads shown below are the ones loaded there and carry
    // the paid value of their load outcome.
    for (auto f : {AdFormat::AppOpen, AdFormat::Interstitial, AdFormat::Rewarded}) {
        LoadOutcome o = LoadOutcome::fill();
        o.paid = paid;
        script(f).loadDefault = o;
    }
    buildWithUnits();
    startDirect();
    Common::ads_inter_type = 1;
    Common::ads_reward_type = 1;
    // The order of the three shows fixes the indexes used below: 0 is app-open, 1 interstitial, 2
    // rewarded. Settling after each show lets its paid event arrive before the next.
    ASSERT_TRUE(ads->ShowAppOpenAd());
    settle();
    ads->ShowInterstitialAd();
    settle();
    ads->ShowRewardedAd();
    settle();
    auto events = sdk::Analytics::instance().events("ad_impression");
    // Asserted rather than expected, since the lines below index into the list.
    ASSERT_EQ(events.size(), 3u);
    // std::get throws if the value was logged as another type than double, so the type is checked
    // too.
    auto value = [](const sdk::AnalyticsEvent& e) { return std::get<double>(e.find("value")->value); };
    // App-open: platform, value, currency.
    ASSERT_EQ(events[0].params.size(), 3u);
    EXPECT_EQ(events[0].params[0].key, "ad_platform");
    EXPECT_EQ(std::get<std::string>(events[0].params[0].value), "Admob");
    EXPECT_DOUBLE_EQ(value(events[0]), 1.234567);
    EXPECT_EQ(std::get<std::string>(events[0].find("currency")->value), "EUR");
    // Interstitial and rewarded: six parameters in their order.
    for (std::size_t i : {1u, 2u}) {
        ASSERT_EQ(events[i].params.size(), 6u);
        const char* keys[] = {"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"};
        // Compared by position, so a reordered parameter fails even when all six are there.
        for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(events[i].params[k].key, keys[k]);
        EXPECT_DOUBLE_EQ(value(events[i]), 1.234567);
    }
    EXPECT_EQ(std::get<std::string>(events[1].find("ad_unit_name")->value), "inter");
    EXPECT_EQ(std::get<std::string>(events[1].find("ad_format")->value), "Interstitial");
    EXPECT_EQ(std::get<std::string>(events[2].find("ad_format")->value), "Rewarded");
    EXPECT_TRUE(logContains("Interstitial ad impression logged with revenue: 1.234567 EUR"));
}

}  // namespace
