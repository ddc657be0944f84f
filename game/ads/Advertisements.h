#pragma once
// The ad controller. Filled by the advertising issue: for now every ad
// request is logged and nothing is shown, no app-open ad is ever ready and
// the promoted games' icons never finish downloading. The rate-us prompt is
// real: it opens the framework's popup.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "game/framework/Singleton.h"

namespace sdk {
class RemoteConfig;
}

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
    void start() override;

    // --- remote-configuration read and promoted games' icons --------------------------
    // Defined in game/services/RemoteConfigRead.cpp. The controller's first
    // frame starts OnWaitLoadRemoteConfig; the read runs once per launch and
    // is never retried. Everything here runs on the main thread.

    // The promoted games' icons in the order of their links (a new list at
    // the start of each download; what arrived stays after a failure).
    static inline std::vector<engine::Sprite> more_games_icons;

    // Starts the framework's manager, waits 1 s of real time, then starts the load.
    engine::Routine OnWaitLoadRemoteConfig();
    // Dependency check, fetch (cache age 0), activate, read. True when the
    // read reached its end; callback (may be empty) runs after the read or
    // after an exception, never after a failed check or fetch.
    engine::Task<bool> LoadRemoteConfigAsync(std::function<void()> callback);
    // The key table into Utilities::Common, this controller, the mediation
    // manager and the framework root, then the unit-id hand-over and the
    // icon download. Throws on a value of the wrong form or a missing object.
    void ReadRemoteConfig(sdk::RemoteConfig* remoteConfig);
    // The value under key, or defaultValue when there is no configuration or
    // no such key. GetLongValue keeps the low 32 bits.
    static int GetLongValue(const sdk::RemoteConfig* remoteConfig, const std::string& key, int defaultValue);
    static bool GetBoolValue(const sdk::RemoteConfig* remoteConfig, const std::string& key, bool defaultValue);
    static std::string GetStringValue(const sdk::RemoteConfig* remoteConfig, const std::string& key,
                                      const std::string& defaultValue);
    static double GetDoubleValue(const sdk::RemoteConfig* remoteConfig, const std::string& key, double defaultValue);
    // Copies the direct network's unit ids once the read has stored them.
    engine::Routine OnWaitReadRemoteConfig();
    // Downloads the icons one at a time, in link order; the first failure
    // withdraws the promoted games for the launch.
    engine::Routine GetTexture(std::vector<std::string> links);

private:
    void logRequest(std::string_view what);
};
