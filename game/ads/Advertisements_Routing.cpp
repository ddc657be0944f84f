// Show requests: each format's gate, its capping and its path.
#include <fmt/format.h>

#include "game/ads/Advertisements.h"
#include "game/framework/Debug.h"

void Advertisements::ShowBannerAd() {}
void Advertisements::HideBannerAd() {}
void Advertisements::DestroyBannerAd() {}
void Advertisements::ShowMRecAd(bool) { Debug::Log("mrec"); }
void Advertisements::DestroyMRecAd() {}
void Advertisements::ShowInterstitialAd(std::function<void()>) {}
void Advertisements::ShowInterstitialAdMyworld(std::function<void()>) {}
void Advertisements::ShowRewardedAd() {}
void Advertisements::Inspector() {}
void Advertisements::onInterstitialResult(bool) {}
void Advertisements::startRewardedCapping() {
    count_time_countdown_reward = 0;
    start_countdown_show_reward = true;
    can_show_reward = false;
}
