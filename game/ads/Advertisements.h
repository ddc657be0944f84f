#pragma once
// The ad controller. Filled by the advertising issue: for now every ad
// request is logged and nothing is shown, no app-open ad is ever ready and
// the promoted games' icons never finish downloading. The rate-us prompt is
// real: it opens the framework's popup.
#include <string>
#include <string_view>

#include "game/framework/Singleton.h"

class Advertisements : public KORM::Singleton<Advertisements> {
    SR_COMPONENT(Advertisements)
public:
    // The reward the next watched rewarded ad pays (0 none, 1..9).
    static inline int TYPE_REWARD = 0;
    // Every promoted game's icon has been downloaded (the more-games button may show).
    static inline bool moreGamesInit = false;
    // The MyWorld interstitial's own countdown, run while MyWorld is open.
    static inline float count_time_countdown_inters_myworld = 0;
    static inline bool start_countdown_show_inters_myworld = false;

    // --- switches, cappings and unit ids the remote-configuration read sets ---
    // Capping lengths in seconds.
    int config_time_countdown_show_inters = 30;
    int config_time_countdown_show_inters_myworld = 30;
    int config_time_countdown_show_reward = 20;
    float cappingNative = 20;
    // A format switched off for the launch.
    bool is_offInters = false;
    bool is_offAOA = false;
    bool is_offReward = false;
    bool is_offMRec = false;
    bool is_offBanner = false;
    // The direct network's ad unit ids.
    std::string adUnitAppOpen;
    std::string adUnitBannerCollapse;
    std::string rewardedAdUnitId;
    std::string interstitialAdUnitId;

    // The direct path's start-up (the loading scene calls it once the remote read has succeeded).
    void InitAdmob();
    // A direct-path app-open ad is loaded and may be shown.
    bool IsAppOpenAdAvailable() const { return false; }
    void ShowAppOpenAd();

    void ShowBannerAd();
    // Freezes the game's time and opens the framework's rate-us popup, which starts it again.
    void ShowPopupRate();
    void ShowInterstitialAd();
    void ShowInterstitialAdMyworld();
    void ShowRewardedAd();
    void ShowMRecAd(bool show_mrec);
    void DestroyMRecAd();

    // The controller lives from the loading scene to the end of the run.
    void awake() override;

private:
    void logRequest(std::string_view what);
};
