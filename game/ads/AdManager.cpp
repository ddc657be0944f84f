#include "game/ads/AdManager.h"

#include "engine/core/Application.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/Debug.h"
#include "game/services/FirebaseAnalyticsManager.h"

namespace KORM {

SR_REGISTER(AdManager, engine::Component, "KORM.AdManager") {
    t.field("_isBannerAutoShow", &AdManager::_isBannerAutoShow)
        .field("canShowAOA", &AdManager::canShowAOA)
        .field("_bannerPosition", &AdManager::_bannerPosition)
        .field("_popUpNoAd", &AdManager::_popUpNoAd)
        .field("_OpenAdUnitIDs", &AdManager::_OpenAdUnitIDs)
        .method("ShowBanner", &AdManager::ShowBanner)
        .method("InitBannerAndInters", &AdManager::InitBannerAndInters)
        .method("ManuallyLoadBanner", &AdManager::ManuallyLoadBanner)
        .method("ManuallyLoadMRec", &AdManager::ManuallyLoadMRec)
        .method("LoadInterstitial", &AdManager::LoadInterstitial)
        .method("LoadRewardedAd", &AdManager::LoadRewardedAd);
}

std::string_view toString(BannerPosition position) {
    switch (position) {
        case BannerPosition::TopLeft: return "TopLeft";
        case BannerPosition::TopCenter: return "TopCenter";
        case BannerPosition::TopRight: return "TopRight";
        case BannerPosition::Centered: return "Centered";
        case BannerPosition::CenterLeft: return "CenterLeft";
        case BannerPosition::CenterRight: return "CenterRight";
        case BannerPosition::BottomLeft: return "BottomLeft";
        case BannerPosition::BottomCenter: return "BottomCenter";
        case BannerPosition::BottomRight: return "BottomRight";
    }
    return "";
}

bool AdManager::CheckInternetConnection() const { return engine::Application::internetReachable(); }

void AdManager::start() {}

void AdManager::Init(std::function<void()> _onInitDone) {
    Debug::Log("[3rdLib]==========> Ad start Init! <==========");
    InitMAX();
    if (_onInitDone) _onInitDone();
}

void AdManager::InitMAX() { AdOpenRetryAttemp.assign(_OpenAdUnitIDs.size(), 0); }
void AdManager::InitBannerAndInters() {}
engine::Task<void> AdManager::InitializeBannerAds() { co_return; }
engine::Task<void> AdManager::InitializeMRecAds() { co_return; }
void AdManager::InitializeInterstitialAds() {}
void AdManager::InitializeRewardedAds() {}
void AdManager::ManuallyLoadBanner() {}
void AdManager::ManuallyLoadMRec() {}
void AdManager::LoadInterstitial() {}
void AdManager::LoadRewardedAd() {}
bool AdManager::InterstitialIsLoaded() const { return false; }
bool AdManager::VideoRewardIsLoaded() const { return false; }

AdManager& AdManager::AssignClickCallBackBanner(ClickCallback callback) {
    _bannerClickCallback = std::move(callback);
    return *this;
}
AdManager& AdManager::AssignClickCallBackInter(ClickCallback callback) {
    _interClickCallback = std::move(callback);
    return *this;
}
AdManager& AdManager::AssignClickCallBackReward(ClickCallback callback) {
    _rewardClickCallback = std::move(callback);
    return *this;
}
AdManager& AdManager::AssignClickCallBackAdOpen(ClickCallback callback) {
    _adOpenClickCallback = std::move(callback);
    return *this;
}

engine::Routine AdManager::waitReloadAd(float delay, std::function<void()> callback) {
    co_await engine::wait::seconds(delay);
    if (callback) callback();
}

engine::Routine AdManager::copyRemoteUnitIds() { co_return; }

// --- show operations (stubs until the mediation SDK stand-in lands) ---
void AdManager::ShowInterstitial(InterCallback callback, bool) {
    if (_isOffInters) return;
    if (callback) callback(InterVideoState::None);
}
void AdManager::ShowRewardVideo(RewardCallback callback, bool) {
    if (_isOffReward) return;
    if (callback) callback(RewardVideoState::None);
}
void AdManager::ShowBanner() { Debug::LogCheck("log check !Common.ads_banner_show True"); }
void AdManager::DestroyBanner() {}
void AdManager::ShowMRec() {}
void AdManager::DestroyMRec() {}
void AdManager::ShowPopupNoAds() {}
engine::Task<void> AdManager::showBannerAsync() { co_return; }
engine::Task<void> AdManager::showMRecAsync() { co_return; }

// --- app-open (stubs) ---
bool AdManager::AdsOpenIsLoaded(int) const { return false; }
void AdManager::ShowAdOpen(int, bool, OpenAdCallback) {}
void AdManager::ShowAdOpen(OpenAdCallback) {}
void AdManager::InitAdOpen() {}
void AdManager::LoadAdOpen(int) {}
engine::Routine AdManager::waitLoadAdOpen(float time, int ID) {
    co_await engine::wait::seconds(time);
    LoadAdOpen(ID);
}
void AdManager::OnAppStateChanged(bool) {}

void AdManager::onApplicationPause(bool paused) {
    auto* analytics = FirebaseAnalyticsManager::Instance();
    if (!analytics) return;
    if (paused) analytics->EndSession();
    else analytics->StartNewSession("background");
}

}  // namespace KORM
