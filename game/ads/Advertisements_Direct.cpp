// The direct ad network's app-open, banner, interstitial and rewarded ads.
#include <fmt/format.h>

#include "game/ads/Advertisements.h"
#include "game/framework/Debug.h"

void Advertisements::PrintStatus(std::string_view message) { Debug::Log(message); }
void Advertisements::InitAdmob() { Debug::LogCheck("log check init admob"); }
bool Advertisements::IsAppOpenAdAvailable() const { return false; }
void Advertisements::ShowAppOpenAd() {}
void Advertisements::RequestBannerAdaptive() {}
void Advertisements::ManuallyLoadBannerAdaptive() { RequestBannerAdaptive(); }
void Advertisements::ShowInterstitialAdAdmob(std::function<void()> callback) {
    if (callback) callback();
}
void Advertisements::ShowRewardedAdAdmob(std::function<void(bool)> onCompleted) {
    if (onCompleted) onCompleted(false);
}
void Advertisements::RequestAndLoadAppOpenAd() {}
void Advertisements::RequestInterstitialAd() {}
void Advertisements::RequestRewardedAd() {}
void Advertisements::InitializeInterstitialAd() {}
engine::Task<> Advertisements::InitializeRewardedAd() { co_return; }
engine::Routine Advertisements::WaitLoadAdOpen(float time) {
    co_await engine::wait::seconds(time);
    RequestAndLoadAppOpenAd();
}
void Advertisements::DestroyAppOpenAd() { appOpenAd.reset(); }
void Advertisements::OnRewardHandle(bool isCompleted, const std::function<void()>& onCompleted) {
    if (isCompleted && onCompleted) onCompleted();
}
void Advertisements::hideDirectBanner() {}
void Advertisements::destroyDirectBanner() {}
void Advertisements::Inspector() {}
