// Each format goes to the path its remote value picks, with the log lines
// that say so; the switches and cappings stop a request before its path.
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "game/framework/KORM3rdLib.h"
#include "game/services/RemoteConfigConnection.h"
#include "tests/game/ads/ControllerFixture.h"

using Utilities::Common;

namespace {

class Routing : public ads_test::ControllerFixture {};

struct InterCase {
    int type;
    const char* line;
    bool mediation;
};

TEST_F(Routing, InterstitialByItsType) {
    const InterCase cases[] = {
        {1, "log check show inter admob", false},
        {2, "log check show inter max", true},
        {3, "log check show inter default admob", true},
        {0, "log check show inter default admob", true},
    };
    build();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        ads->can_show_inters = true;
        Common::ads_inter_type = c.type;
        engine::log::clearCaptured();
        ads->ShowInterstitialAd();
        EXPECT_TRUE(logContains(fmt::format("log check {}", c.type)));
        EXPECT_TRUE(logContains(c.line));
        // The direct path reports its availability; the mediation path, which
        // has nothing loaded, answers at once and the result restarts the capping.
        EXPECT_EQ(logContains("ShowInterstitialAd: isInterstitialAvailable = False"), !c.mediation);
        EXPECT_EQ(wrapperEvent("ad_inters_call_show_0"), c.mediation);
        EXPECT_FALSE(ads->can_show_inters);
        EXPECT_FALSE(mediation->isShowingInter);
    }
}

TEST_F(Routing, BannerByItsType) {
    Common::ads_banner_show = true;
    build();
    const std::pair<int, const char*> cases[] = {
        {1, "log check show banner admob"}, {2, "log check show banner max"}, {5, "log check show banner default admob"}};
    for (const auto& [type, line] : cases) {
        SCOPED_TRACE(type);
        Common::ads_banner_type = type;
        engine::log::clearCaptured();
        ads->ShowBannerAd();
        EXPECT_TRUE(logContains(fmt::format("log check show banner {}", type)));
        EXPECT_TRUE(logContains(line));
        // The direct banner logs whether its SDK is up before anything else.
        EXPECT_EQ(logContains("the direct network is not initialised: no banner requested"), type != 2);
    }
    ads->is_offBanner = true;
    engine::log::clearCaptured();
    ads->ShowBannerAd();
    EXPECT_FALSE(logContains("log check show banner"));
}

TEST_F(Routing, HideAndDestroyFollowTheBannerKind) {
    build();
    for (bool direct : {true, false}) {
        Common::is_adaptive_or_MAX = direct;
        engine::log::clearCaptured();
        ads->HideBannerAd();
        ads->DestroyBannerAd();
        EXPECT_EQ(engine::log::count("[3rdLib]==> Destroy banner <=="), direct ? 0u : 2u);
    }
}

TEST_F(Routing, RewardedByItsType) {
    build();
    Common::ads_reward_type = 1;
    Advertisements::TYPE_REWARD = 3;
    ads->ShowRewardedAd();
    EXPECT_TRUE(wrapperEvent("ad_rewarded_call_show_3"));
    EXPECT_TRUE(logContains("Rewarded ad is not ready. Requesting new ad..."));
    EXPECT_FALSE(logContains("Can show *NONE*"));
    EXPECT_FALSE(ads->can_show_reward);  // capped before the show

    ads->can_show_reward = true;
    Common::ads_reward_type = 2;
    engine::log::clearCaptured();
    ads->ShowRewardedAd();
    EXPECT_TRUE(logContains("Can show *NONE*"));
    // The mediation path caps only once an ad has been watched.
    EXPECT_TRUE(ads->can_show_reward);
    EXPECT_EQ(Advertisements::TYPE_REWARD, 3);  // nothing paid, the code stays pending
}

TEST_F(Routing, SwitchedOffOrCappedRewardedRequests) {
    build();
    auto& popup = engine::GameObject::create("No Ads");
    popup.setActive(false);
    mediation->_popUpNoAd.reset(&popup);
    Advertisements::TYPE_REWARD = 5;

    ads->is_offReward = true;
    ads->ShowRewardedAd();
    EXPECT_TRUE(wrapperEvent("ad_rewarded_call_show_5"));  // the event still goes out
    EXPECT_FALSE(logContains("log check 1"));
    EXPECT_FALSE(popup.activeSelf());

    ads->is_offReward = false;
    ads->can_show_reward = false;
    ads->ShowRewardedAd();
    EXPECT_TRUE(popup.activeSelf());  // a capped request shows the no-ads popup
    EXPECT_FALSE(logContains("log check 1"));
}

TEST_F(Routing, OffSwitchesStopEveryKindOfInterstitial) {
    build();
    ads->is_offInters = true;
    for (int type : {1, 2}) {
        Common::ads_inter_type = type;
        ads->ShowInterstitialAd();
        ads->ShowInterstitialAdMyworld();
    }
    EXPECT_FALSE(logContains("log check !can_show_inters"));
    EXPECT_TRUE(ads->can_show_inters);
    EXPECT_TRUE(ads->can_show_inters_myworld);
}

TEST_F(Routing, AnInterstitialCallbackBelongsToItsOwnRequest) {
    Common::ads_inter_duration = 1;
    build();
    int first = 0, second = 0;
    // A direct request never runs its callback...
    Common::ads_inter_type = 1;
    ads->ShowInterstitialAd([&] { ++first; });
    waitSeconds(1.5);
    // ...and a later mediation result does not run it either.
    Common::ads_inter_type = 2;
    ads->ShowInterstitialAd();
    EXPECT_EQ(first, 0);
    waitSeconds(1.5);
    ads->ShowInterstitialAd([&] { ++second; });
    EXPECT_EQ(second, 1);
    waitSeconds(1.5);
    ads->ShowInterstitialAd();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(Routing, AThrowingInterstitialCallbackIsLoggedAfterTheCappingMoved) {
    build();
    Common::ads_inter_type = 2;
    ads->ShowInterstitialAd([] { throw std::runtime_error("boom"); });
    EXPECT_TRUE(logContains("callback inter error: boom <=="));
    EXPECT_FALSE(ads->can_show_inters);
}

TEST_F(Routing, TheSecondControllerGivesWayToTheFirst) {
    build();
    auto& later = engine::GameObject::create("Advertisements (next scene)");
    later.addComponent<Advertisements>();
    step();
    EXPECT_EQ(Advertisements::Instance(), ads);
    EXPECT_EQ(tryFind("Advertisements (next scene)"), nullptr);
}

}  // namespace


namespace {

class RemoteIds : public ads_test::ControllerFixture {
protected:
    void setUpGame(engine::Harness& h) override {
        remoteconfig::connect(h.contentDir(), std::string(SR_SOURCE_DIR) + "/tests/game/ads/fixtures/empty_direct_ids.json");
    }
};

// Kept as the game has always done it: an empty remote id replaces the one the scene gave.
TEST_F(RemoteIds, AnEmptyRemoteIdReplacesTheCompiledOne) {
    engine::GameObject::create("KORM3rdLib").addComponent<KORM::KORM3rdLib>();  // the read sets one of its flags
    build();
    ads->adUnitAppOpen = "scene-app-open";
    ads->rewardedAdUnitId = "scene-rewarded";
    waitReal(2);
    settle();
    ASSERT_TRUE(logContains("log check receive remote config"));
    EXPECT_EQ(ads->adUnitAppOpen, "");
    EXPECT_EQ(ads->rewardedAdUnitId, "");
    EXPECT_TRUE(logContains("log check adUnitAppOpen "));
}

}  // namespace
