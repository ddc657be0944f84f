#pragma once
// Filled by the advertising issue: for now every request is logged and nothing is shown.
#include <string_view>

#include "game/framework/Singleton.h"

class Advertisements : public KORM::Singleton<Advertisements> {
    SR_COMPONENT(Advertisements)
public:
    // The reward the next watched rewarded ad pays (0 none, 1..9).
    static inline int TYPE_REWARD = 0;

    void ShowBannerAd();
    void ShowPopupRate();
    void ShowInterstitialAd();
    void ShowInterstitialAdMyworld();
    void ShowRewardedAd();
    void ShowMRecAd(bool show_mrec);
    void DestroyMRecAd();

private:
    void logRequest(std::string_view what);
};
