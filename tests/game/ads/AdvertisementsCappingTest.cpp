// The five capping countdowns: each closes on its request, reopens once its
// limit of game time has run, and stands still while the game is paused.
#include <functional>

#include "tests/game/ads/ControllerFixture.h"

using Utilities::Common;

namespace {

// One row drives both parameterised tests. `close` sets the remote values and makes the request
// that starts the countdown; `open` reads the flag that gates the next one. It takes both objects
// because the app-open flag sits on the mediation manager and the other four on the controller.
// `limit` must equal the duration `close` writes, and for AppOpen, which writes none, the one
// already in force.
struct CappingCase {
    const char* name;
    float limit;
    std::function<void(Advertisements&)> close;
    std::function<bool(Advertisements&, KORM::AdManager&)> open;
};

const CappingCase kCappings[] = {
    {"Rewarded", 20,
     [](Advertisements& a) {
         a.config_time_countdown_show_reward = 20;
         Common::ads_reward_type = 1;  // direct: capped before the show, whatever it brings
         a.ShowRewardedAd();
     },
     [](Advertisements& a, KORM::AdManager&) { return a.can_show_reward; }},
    {"Interstitial", 12,
     [](Advertisements& a) {
         Common::ads_inter_duration = 12;
         Common::ads_inter_type = 1;  // direct: capped although nothing was loaded
         a.ShowInterstitialAd();
     },
     [](Advertisements& a, KORM::AdManager&) { return a.can_show_inters; }},
    {"MyWorldInterstitial", 15,
     [](Advertisements& a) {
         a.config_time_countdown_show_inters_myworld = 15;
         Common::ads_inter_type = 1;
         Advertisements::start_countdown_show_inters_myworld = true;  // MyWorld is open
         a.ShowInterstitialAdMyworld();
     },
     [](Advertisements& a, KORM::AdManager&) { return a.can_show_inters_myworld; }},
    {"MRec", 5,
     [](Advertisements& a) {
         Common::MRec_ad_interval = 5;
         a.ShowMRecAd(false);
     },
     [](Advertisements& a, KORM::AdManager&) { return a.can_show_MRec; }},
    {"AppOpen", 30, [](Advertisements& a) { a.StartCountAppOpen(); },
     [](Advertisements&, KORM::AdManager& m) { return m.canShowAOA; }},
};

class Capping : public ads_test::ControllerFixture, public ::testing::WithParamInterface<CappingCase> {};

// The two waits bracket the limit. For MRec, with a limit of 5, the flag is read at 4.75 s and
// must be closed, then at 5.25 s and must be open.
TEST_P(Capping, ReopensWhenItsLimitOfGameTimeHasRun) {
    const CappingCase& c = GetParam();
    build();
    ASSERT_TRUE(c.open(*ads, *mediation));
    c.close(*ads);
    EXPECT_FALSE(c.open(*ads, *mediation));
    waitSeconds(c.limit - 0.25);
    EXPECT_FALSE(c.open(*ads, *mediation)) << "open before its limit";
    waitSeconds(0.5);
    EXPECT_TRUE(c.open(*ads, *mediation)) << "still closed after its limit";
}

TEST_P(Capping, StandsStillWhileTheGameIsPaused) {
    const CappingCase& c = GetParam();
    build();
    c.close(*ads);
    engine::Time::setTimeScale(0);  // as the rate-us popup does
    // Twice the limit in real time, 60 s for AppOpen, so a countdown fed by real time would have
    // reopened by now.
    waitReal(c.limit * 2);
    EXPECT_FALSE(c.open(*ads, *mediation));
    // The scale has to be back at 1 before the next wait, which counts game time.
    engine::Time::setTimeScale(1);
    waitSeconds(c.limit + 0.25);
    EXPECT_TRUE(c.open(*ads, *mediation));
}

INSTANTIATE_TEST_SUITE_P(Advertisements, Capping, ::testing::ValuesIn(kCappings),
                         [](const auto& info) { return std::string(info.param.name); });

class CappingRules : public ads_test::ControllerFixture {};

TEST_F(CappingRules, TheMyWorldCountdownRunsOnlyWhileMyWorldIsOpen) {
    build();
    Common::ads_inter_type = 1;
    ads->ShowInterstitialAdMyworld();
    ASSERT_FALSE(ads->can_show_inters_myworld);
    waitSeconds(ads->config_time_countdown_show_inters_myworld + 5);
    EXPECT_FALSE(ads->can_show_inters_myworld);
    // SetUp leaves this flag false, so the wait above, 5 s longer than the limit, did not count.
    // From here the full limit has to run.
    Advertisements::start_countdown_show_inters_myworld = true;
    waitSeconds(ads->config_time_countdown_show_inters_myworld + 0.25f);
    EXPECT_TRUE(ads->can_show_inters_myworld);
}

TEST_F(CappingRules, ACappedRequestGoesNoFurther) {
    build();
    Common::ads_inter_type = 1;
    ads->ShowInterstitialAd();
    // The first request logs the very line that must be missing below, so the log is emptied
    // between the two.
    engine::log::clearCaptured();
    ads->ShowInterstitialAd();
    EXPECT_TRUE(logContains("log check !can_show_inters True"));
    EXPECT_FALSE(logContains("log check show inter admob"));

    ads->ShowMRecAd(false);
    engine::log::clearCaptured();
    ads->ShowMRecAd(false);
    EXPECT_TRUE(logContains("mrec False"));
    EXPECT_FALSE(logContains("[3rdLib]==> Show MRec <=="));
}

TEST_F(CappingRules, WithoutAScreenControllerAForcedMRecIsACappedOne) {
    build();
    ads->ShowMRecAd(false);
    ASSERT_FALSE(ads->can_show_MRec);
    waitSeconds(2);
    // Without a screen controller a forced request is a capped one.
    engine::log::clearCaptured();
    ads->ShowMRecAd(true);
    EXPECT_TRUE(logContains("mrec False"));
    // 2 + 3.25 puts this 5.25 s after the first request but only 3.25 s after the forced one. A
    // countdown restarted by the forced request would still be closed. The test leaves the
    // interval at its starting value and relies on it lying between those two times.
    waitSeconds(3.25);
    EXPECT_TRUE(ads->can_show_MRec);  // the capping ran on from the first request
}

}  // namespace
