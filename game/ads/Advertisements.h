#pragma once
// The ad controller: one persistent object that every part of the game asks
// for ads. It drives the direct ad network itself (app-open, banner,
// interstitial, rewarded and native ads), routes each format to the direct
// network or to the mediation manager (KORM::AdManager) by the remote
// switches, runs the five capping countdowns every frame and pays the reward
// of a watched rewarded ad. The same object hosts the remote-configuration
// read and the promoted games' icon download.
//
// Sources, one share each: Advertisements.cpp (object, cappings, rate-us,
// inspector), Advertisements_Direct.cpp (the direct formats),
// Advertisements_Routing.cpp (show requests), Advertisements_Rewards.cpp
// (reward dispatch), Advertisements_Native.cpp (native ads).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Assets.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "game/framework/Singleton.h"

namespace engine {
class GameObject;
}

namespace sdk::admob {
class AppOpenAd;
class BannerView;
class InterstitialAd;
class RewardedAd;
class NativeAd;
class AdLoader;
struct NativeAdEventArgs;
struct AdFailedToLoadEventArgs;
struct AdRequest;
struct InitializationStatus;
struct AdValue;
}  // namespace sdk::admob

namespace sdk {
class RemoteConfig;
}

class Advertisements : public KORM::Singleton<Advertisements> {
    SR_COMPONENT(Advertisements)
public:
    using DateTime = std::chrono::system_clock::time_point;

    // The registered controller or, when none is, the first one in the
    // scene (registered from then on), without logging.
    static Advertisements* Instance();

    // The reward the next watched rewarded ad pays (0 none, 1..9); also the
    // suffix of the "ad_rewarded_call_show_" and "ad_inters_call_show_" events.
    static inline int TYPE_REWARD = 0;
    // Every promoted game's icon has been downloaded (the more-games button may show).
    static inline bool moreGamesInit = false;
    // The MyWorld interstitial's own countdown, run while MyWorld is open.
    static inline float count_time_countdown_inters_myworld = 0;
    static inline bool start_countdown_show_inters_myworld = false;

    // --- switches, cappings and unit ids the remote-configuration read sets ---
    // Capping lengths in seconds.
    int config_time_countdown_show_inters = 30;  // nothing reads it: the interstitial caps by ads_inter_duration
    int config_time_countdown_show_inters_myworld = 30;
    int config_time_countdown_show_reward = 30;
    float cappingNative = 30;  // nothing reads it
    // A format switched off for the launch.
    bool is_offInters = false;
    bool is_offAOA = false;
    bool is_offReward = false;
    bool is_offMRec = false;
    bool is_offBanner = false;
    // The direct network's ad unit ids (scene, then the remote values).
    std::string adUnitAppOpen;
    std::string adUnitBannerCollapse;
    std::string rewardedAdUnitId;
    std::string interstitialAdUnitId;

    // --- capping flags (open: a request passes and closes it) ---------------------
    bool can_show_reward = true;
    bool can_show_inters = true;
    bool can_show_inters_myworld = true;
    bool can_show_MRec = true;

    // When the last app-open ad of either path was shown; the smallest
    // date-time until then, so the first show of a run is never held back.
    DateTime lastTimeShowAOA = DateTime::min();
    // Seconds since lastTimeShowAOA by the wall clock (fractions counted);
    // huge while no app-open ad has been shown.
    double SecondsSinceLastTimeShowAOA() const;

    // Direct banner requests allowed; cleared for the run when the banner opens full-screen content.
    bool can_show_banner = true;

    // --- the direct path ------------------------------------------------------
    // The start-up (the loading scene calls it once the remote read has succeeded).
    void InitAdmob();
    // A direct app-open ad is held, passes its can-show test and has not expired.
    bool IsAppOpenAdAvailable() const;
    // Shows the held app-open ad unless switched off, within ads_aoa_duration
    // of the last app-open ad, or unavailable; true when it was shown.
    bool ShowAppOpenAd();
    void RequestBannerAdaptive();
    void ManuallyLoadBannerAdaptive();  // the banner retry, called by name
    void ShowInterstitialAdAdmob(std::function<void()> callback = {});
    void ShowRewardedAdAdmob(std::function<void(bool)> onCompleted = {});
    void RequestAndLoadAppOpenAd();
    void RequestInterstitialAd();
    void RequestRewardedAd();  // also called by name as the rewarded retry
    void HandleInitCompleteAction(const sdk::admob::InitializationStatus& initStatus);
    void InitializeInterstitialAd();
    engine::Task<> InitializeRewardedAd();
    engine::Routine WaitLoadAdOpen(float time);
    void DestroyAppOpenAd();
    sdk::admob::AdRequest CreateAdRequest() const;
    void PrintStatus(std::string_view message);
    void OnRewardHandle(bool isCompleted, const std::function<void()>& onCompleted);

    // --- show requests ----------------------------------------------------------
    void ShowBannerAd();
    void HideBannerAd();
    void DestroyBannerAd();
    // show_mrec true forces the MREC past its capping.
    void ShowMRecAd(bool show_mrec);
    void DestroyMRecAd();
    void ShowInterstitialAd(std::function<void()> callback = {});
    void ShowInterstitialAdMyworld(std::function<void()> callback = {});
    // The caller sets TYPE_REWARD first.
    void ShowRewardedAd();
    // Every app-open request of the mediation manager blocks resume ads for open_ad_capping_time.
    void StartCountAppOpen();
    // Freezes the game's time and opens the framework's rate-us popup, which starts it again.
    void ShowPopupRate();
    // Opens the direct network's ad inspector (a developer hook).
    void Inspector();

    // --- reward dispatch ----------------------------------------------------------
    // Half a second of real time and an end of frame after the reward, pays
    // the code pending then and clears it.
    engine::Routine EndofReward();

    // --- native ads ---------------------------------------------------------------
    std::string adUnitNativeAd;
    // Placeholders waiting for an ad and loaded ads waiting for a placeholder, oldest first.
    std::vector<engine::Ref<engine::GameObject>> _native_object_list;
    std::vector<std::shared_ptr<sdk::admob::NativeAd>> _nativead_list;
    void SetNativeObject(engine::GameObject* obj);
    void RequestNativeAd();
    void SetTextureAndDetails();
    void CallRequestNextNative();  // the native retry, called by name
    void HandleNativeAdLoaded(sdk::admob::AdLoader* sender, const sdk::admob::NativeAdEventArgs& args);
    void HandleAdFailedToLoad(sdk::admob::AdLoader* sender, const sdk::admob::AdFailedToLoadEventArgs& args);
    void HandleNativeAdClicked(sdk::admob::AdLoader* sender);

    // --- object -------------------------------------------------------------------
    Advertisements();
    ~Advertisements() override;
    // The controller lives from the loading scene to the end of the run.
    void awake() override;
    void start() override;
    // The five capping countdowns, by the frame's game-time step.
    void update() override;

    // Scene-bound forms of the requests that take a callback.
    void ShowInterstitialAdFromScene() { ShowInterstitialAd(); }
    void ShowInterstitialAdMyworldFromScene() { ShowInterstitialAdMyworld(); }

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

    void requestMediationInterstitial(std::uint64_t request, bool myWorld);
    void onInterstitialResult(std::uint64_t request, bool myWorld, const std::function<void()>& own);
    void hideDirectBanner();
    void destroyDirectBanner();
    void startRewardedCapping();
    DateTime now() const;
    // The engine-log trace of every request the game makes ("[Ads] banner requested").
    static void traceRequest(std::string_view what);
    // Loads wait for the SDK's initialisation; logs and answers true while it has not come.
    bool refuseBeforeInit(std::string_view format) const;
    void subscribeAppOpen(const std::shared_ptr<sdk::admob::AppOpenAd>& ad);
    void subscribeBanner(const std::shared_ptr<sdk::admob::BannerView>& view);
    void subscribeInterstitial(const std::shared_ptr<sdk::admob::InterstitialAd>& ad);
    void subscribeRewarded(const std::shared_ptr<sdk::admob::RewardedAd>& ad);
    bool fillNativePlaceholder(sdk::admob::NativeAd& ad, engine::GameObject& placeholder);

    // --- direct-path state ----------------------------------------------------
    // Set by the SDK's completion, which may come on a worker thread.
    std::atomic<bool> initAdmobSuccess{false};
    std::shared_ptr<sdk::admob::AppOpenAd> appOpenAd;
    const std::chrono::hours APPOPEN_TIMEOUT{4};
    DateTime appOpenExpireTime{};
    std::shared_ptr<sdk::admob::BannerView> bannerView;
    int bannerRetryAttempt = 0;
    std::shared_ptr<sdk::admob::InterstitialAd> interstitialAd;
    bool isInterstitialAvailable = false;
    std::shared_ptr<sdk::admob::RewardedAd> rewardedAd;
    bool isRewardedAvailable = false;
    const std::chrono::minutes REWARDED_TIMEOUT{5};
    DateTime rewardedExpireTime{};

    // --- cappings -----------------------------------------------------------------
    bool start_countdown_app_open = false;
    float count_app_open = 0;
    float count_time_countdown_reward = 0;
    bool start_countdown_show_reward = false;  // once set, never cleared
    float count_time_countdown_inters = 0;
    bool start_countdown_show_inters = false;  // once set, never cleared
    float count_time_countdown_MRec = 0;
    // The callback of the last interstitial request, kept until a mediation result invokes it.
    std::function<void()> callbackInter;
    // Which request the pending mediation interstitial result belongs to; a
    // result handler of an older request finds another number and leaves
    // the kept callback to its own request.
    std::uint64_t interRequestSerial_ = 0;

    // --- native ads -------------------------------------------------------------
    int maxRequestNative = 1;
    int countNativeTexture = 0;
    int nativeFailed = 0;
    bool stopNative = false;
    // Every loader built this run, kept so its answer still comes.
    std::vector<std::shared_ptr<sdk::admob::AdLoader>> nativeLoaders_;

    friend struct AdvertisementsFields;
};
