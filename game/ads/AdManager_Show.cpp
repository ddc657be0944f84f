// The mediation ad manager's show operations: interstitial, rewarded,
// banner and MRec, their display, hide, reward and click events, the revenue
// event and the background/foreground session handling.
#include <fmt/format.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "game/ads/AdManager.h"
#include "game/ads/AdManagerSupport.h"
#include "game/services/FirebaseAnalyticsManager.h"
#include "game/state/Common.h"
#include "sdk/analytics/Analytics.h"

using Utilities::Common;
using sdk::mediation::AdInfo;
using sdk::mediation::ErrorInfo;
using sdk::mediation::MediationSdk;

namespace KORM {

using namespace admanager;

namespace {
// Other singletons this file reaches (the analytics wrappers come through
// admanager::analytics(), in AdManager.cpp).
sdk::Analytics& sdkAnalytics() { return sdk::Analytics::instance(); }
FirebaseAnalyticsManager* analyticsSessions() { return FirebaseAnalyticsManager::Instance(); }

constexpr const char* kInterGuard = "[3rdLib]==> Faild invoke callback inter, error: ";
constexpr const char* kRewardGuard = "[3rdLib]==> Faild invoke callback reward, error: ";
}  // namespace

// --- interstitial -------------------------------------------------------------------------

void AdManager::ShowInterstitial(InterCallback callback, bool showNoAds) {
    if (_isOffInters) return;
    // One request at a time: while an interstitial is on screen its caller's
    // callback stays stored for its own result, and a second request hears
    // None at once instead of taking that result over.
    if (!interInFlight_ && CheckInternetConnection() && InterstitialIsLoaded()) {
        interInFlight_ = true;
        _callbackInter = std::move(callback);
        IsShowingAd = true;
        isShowingInter = true;
        MediationSdk::ShowInterstitial(_InterstitialAdUnitID);
        return;
    }
    invokeGuarded(callback, kInterGuard, InterVideoState::None);
    if (showNoAds) ShowPopupNoAds();
}

void AdManager::Interstitial_OnAdDisplayedEvent(const std::string&, const AdInfo& info) {
    Debug::Log("[3rdLib]==> Interstitial show! <==");
    adEvent(AD_TYPE::inter, AD_STATE::show, info.NetworkName);
    oneParamEvent("ad_inter_show");
}

void AdManager::InterstitialFailedToDisplayEvent(const std::string&, const ErrorInfo& error, const AdInfo&) {
    Debug::LogError("[3rdLib]==> Interstitial failed to display with error code: " + errorCodeName(error) + " <==");
    isShowingInter = false;
    interInFlight_ = false;
    // Nothing is on screen: left set, the level countdown would stay stopped
    // and no app-open ad could show again.
    IsShowingAd = false;
    LoadInterstitial();
    invokeOnce(_callbackInter, kInterGuard, InterVideoState::None);
}

void AdManager::OnInterstitialDismissedEvent(const std::string&, const AdInfo&) {
    Debug::Log("[3rdLib]==> Interstitial dismissed <==");
    interInFlight_ = false;
    invokeOnce(_callbackInter, kInterGuard, InterVideoState::None);
    LoadInterstitial();
    IsShowingAd = false;
}

void AdManager::Interstitial_OnAdClickedEvent(const std::string&, const AdInfo& info) {
    Debug::Log("[3rdLib]==> Inter ad clicked <==");
    clickEvents(AD_TYPE::inter, info.NetworkName);
    invokeOnce(_interClickCallback, "[3rdLib]==> Faild invoke click inter callback, error: ");
}

void AdManager::OnInterstitialRevenuePaidEvent(const std::string& adUnitId, const AdInfo& info) {
    Debug::Log("[3rdLib]==> Interstitial revenue paid <==");
    TrackAdRevenue(adUnitId, info);
}

// --- rewarded -------------------------------------------------------------------------------

void AdManager::ShowRewardVideo(RewardCallback callback, bool showNoAds) {
    if (_isOffReward) return;
    // As for interstitials: a request made while a rewarded ad is still on
    // screen neither replaces nor receives that ad's result.
    if (!rewardInFlight_ && CheckInternetConnection() && VideoRewardIsLoaded()) {
        rewardInFlight_ = true;
        _callbackReward = std::move(callback);
        IsShowingAd = true;
        MediationSdk::ShowRewardedAd(_RewardedAdUnitID);
        return;
    }
    Debug::LogError("Can show *NONE*");
    invokeGuarded(callback, kRewardGuard, RewardVideoState::None);
    if (showNoAds) ShowPopupNoAds();
}

void AdManager::OnRewardedAdDisplayedEvent(const std::string&, const AdInfo& info) {
    Debug::Log("[3rdLib]==> Reward display success! <==");
    adEvent(AD_TYPE::reward, AD_STATE::show, info.NetworkName);
}

void AdManager::OnRewardedAdFailedToDisplayEvent(const std::string&, const ErrorInfo& error, const AdInfo& info) {
    Debug::LogError("[3rdLib]==> Rewarded ad failed to display with error code: " + errorCodeName(error) + " <==");
    adEvent(AD_TYPE::reward, AD_STATE::show_fail, info.NetworkName);
    // Nothing is on screen (see the interstitial's display failure).
    IsShowingAd = false;
    rewardInFlight_ = false;
    LoadRewardedAd();
    invokeOnce(_callbackReward, kRewardGuard, RewardVideoState::None);
}

void AdManager::OnRewardedAdReceivedRewardEvent(const std::string&, const sdk::mediation::Reward&, const AdInfo&) {
    // The reward is paid before the ad closes; its label and amount are not used.
    invokeOnce(_callbackReward, kRewardGuard, RewardVideoState::Watched);
    Debug::Log("[3rdLib]==> Reward recived!! <==");
}

void AdManager::OnRewardedAdDismissedEvent(const std::string&, const AdInfo&) {
    rewardInFlight_ = false;
    LoadRewardedAd();
    // Closed before its reward: the caller hears nothing at all.
    _callbackReward = nullptr;
    IsShowingAd = false;
    Debug::Log("[3rdLib]==> Reward closed! <==");
}

void AdManager::OnRewardedAdClickedEvent(const std::string&, const AdInfo& info) {
    Debug::Log("[3rdLib]==> Reward clicked! <==");
    clickEvents(AD_TYPE::reward, info.NetworkName);
    invokeOnce(_rewardClickCallback, "[3rdLib]==> Faild invoke reward click callback, error: ");
}

void AdManager::OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& info) {
    Debug::Log("[3rdLib]==> Reward paid event! <==");
    TrackAdRevenue(adUnitId, info);
}

void AdManager::ShowPopupNoAds() {
    if (auto* popup = _popUpNoAd.get()) popup->setActive(true);
}

void AdManager::HidePopupNoAds() {
    if (auto* popup = _popUpNoAd.get()) popup->setActive(false);
}

// --- banner ---------------------------------------------------------------------------------

void AdManager::ShowBanner() { engine::forget(showBannerAsync()); }

engine::Task<void> AdManager::showBannerAsync() {
    engine::Ref<AdManager> self(this);
    Debug::LogCheck(fmt::format("log check {}", boolText(_isOffBanner)));
    if (_isOffBanner) co_return;
    Debug::LogCheck(fmt::format("log check !Common.ads_banner_show {}", boolText(!Common::ads_banner_show)));
    if (!Common::ads_banner_show) co_return;
    const std::uint64_t epoch = bannerShowEpoch_;
    // The budget is shared by every call and never refilled: once ten waits
    // are spent, every later call shows at once.
    while (!_isBannerInitDone && initTimeBanner > 0) {
        co_await engine::Delay(int64_t(kReadinessStepSeconds * 1000));
        if (!self.get()) co_return;
        --initTimeBanner;
    }
    if (epoch != bannerShowEpoch_) {
        // DestroyBanner came while this show waited: the player asked it away.
        Debug::Log("[3rdLib]==> Show Banner cancelled, the banner was destroyed meanwhile <==");
        co_return;
    }
    Debug::Log("[3rdLib]==> Show Banner <==");
    isAdBanner = true;
    oneParamEvent("ad_banner_show");
    if (!isBlank(_BannerAdUnitID)) MediationSdk::ShowBanner(_BannerAdUnitID);
}

void AdManager::DestroyBanner() {
    Debug::Log("[3rdLib]==> Destroy banner <==");
    ++bannerShowEpoch_;
    isAdBanner = false;
    // Hidden, not destroyed: later loads do not show it while it is not wanted.
    if (!isBlank(_BannerAdUnitID)) MediationSdk::HideBanner(_BannerAdUnitID);
}

void AdManager::OnBannerAdClickedEvent(const std::string&, const AdInfo& info) {
    Debug::Log("[3rdLib]==> Banner ad clicked <==");
    clickEvents(AD_TYPE::banner, info.NetworkName);
    invokeOnce(_bannerClickCallback, "[3rdLib]==> Invoke banner click callback error: ");
}

void AdManager::OnBannerAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& info) {
    Debug::Log("[3rdLib]==> Banner ad revenue paid <==");
    TrackAdRevenue(adUnitId, info);
}

// --- MRec -----------------------------------------------------------------------------------

void AdManager::ShowMRec() { engine::forget(showMRecAsync()); }

engine::Task<void> AdManager::showMRecAsync() {
    engine::Ref<AdManager> self(this);
    if (_isOffMRec) co_return;
    const std::uint64_t epoch = mrecShowEpoch_;
    while (!_isMRecInitDone && initTimeMRec > 0) {
        co_await engine::Delay(int64_t(kReadinessStepSeconds * 1000));
        if (!self.get()) co_return;
        --initTimeMRec;
    }
    if (epoch != mrecShowEpoch_) {
        Debug::Log("[3rdLib]==> Show MRec cancelled, the MRec was destroyed meanwhile <==");
        co_return;
    }
    const double dpi = engine::Screen::dpi();
    Debug::Log(fmt::format("dpi {}", engine::Screen::dpi()));
    if (dpi > 0 && std::isfinite(dpi)) {
        const auto [x, y] = MRecPosition(engine::Screen::width(), engine::Screen::height(), dpi,
                                         engine::Screen::safeArea().y, engine::Screen::safeArea().height);
        MediationSdk::UpdateMRecPosition(_MRecAdUnitID, x, y);
    } else {
        // No density, no position in dp: the view stays where it was.
        Debug::LogWarning("[3rdLib]==> Screen density unknown, MRec not moved <==");
    }
    Debug::Log("[3rdLib]==> Show MRec <==");
    if (!isBlank(_MRecAdUnitID)) MediationSdk::ShowMRec(_MRecAdUnitID);
}

std::pair<float, float> AdManager::MRecPosition(double W, double H, double dpi, double safeY, double safeH) {
    // Centred, with its top at 73.75 % of the safe area's height below the
    // strip above the safe area; the MRec is 300 x 250 dp.
    const float x = float(W * 0.5 * 160 / dpi) - 150;
    const float y = float((safeH * 0.7375 - (H - (safeY + safeH))) * 160 / dpi) - 125;
    return {x, y};
}

void AdManager::DestroyMRec() {
    Debug::Log("[3rdLib]==> Destroy MRec <==");
    ++mrecShowEpoch_;
    if (!isBlank(_MRecAdUnitID)) MediationSdk::HideMRec(_MRecAdUnitID);
}

void AdManager::OnMRecAdClickedEvent(const std::string&, const AdInfo& info) {
    Debug::Log("[3rdLib]==> MRec ad clicked <==");
    clickEvents(AD_TYPE::MRec, info.NetworkName);
    invokeOnce(_MRecClickCallback, "[3rdLib]==> Invoke MRec click callback error: ");
}

void AdManager::OnMRecAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& info) {
    TrackAdRevenue(adUnitId, info);
}

// --- revenue --------------------------------------------------------------------------------

void AdManager::OnAdRevenuePaidEvent(const std::string&, const AdInfo& impressionData) {
    // Straight to analytics, not held by the wrappers' fetch gate.
    std::vector<sdk::AnalyticsParam> params;
    params.push_back({"ad_platform", std::string("AppLovin")});
    params.push_back({"ad_source", impressionData.NetworkName});
    params.push_back({"ad_unit_name", impressionData.AdUnitIdentifier});
    params.push_back({"ad_format", impressionData.AdFormat});
    params.push_back({"value", impressionData.Revenue});
    params.push_back({"currency", std::string("USD")});
    sdkAnalytics().logEvent(adRevenue, std::move(params));
}

void AdManager::TrackAdRevenue(const std::string&, const AdInfo& adInfo) {
    if (auto* f = analytics()) f->LogAdValueAdjust(adInfo.Revenue);
}

// --- background and foreground ----------------------------------------------------------------

void AdManager::onApplicationPause(bool paused) {
    // The resume app-open ad comes from the direct network's foreground
    // notification, not from here.
    auto* sessions = analyticsSessions();
    if (!sessions) return;
    if (paused) sessions->EndSession();
    else sessions->StartNewSession("background");
}

}  // namespace KORM
