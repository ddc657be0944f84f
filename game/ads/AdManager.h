#pragma once
// The framework's ad manager on the mediation SDK: banner, MRec,
// interstitial, rewarded and app-open ads. It does not route: the ad
// controller (Advertisements) picks the path per format and calls this
// manager for the mediation one; only the app-open operation may hand a
// request to the direct network.
//
// The manager lives on an object of the loading scene and serves the whole
// run. Its code is split by seam:
//   AdManager.cpp         start-up, SDK initialisation, format set-up, loads
//                         and their retries
//   AdManager_Show.cpp    show/hide operations, their SDK events, revenue,
//                         background/foreground
//   AdManager_AppOpen.cpp app-open loading, retries, ShowAdOpen and resume
//
// Every SDK event arrives on the main thread (the SDK delivers them in
// the dispatch phase of a later frame), so nothing here takes a lock.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "game/framework/IChildLib.h"
#include "game/framework/Singleton.h"
#include "sdk/mediation/MediationSdk.h"

namespace engine {
class GameObject;
}

namespace KORM {

// Where the mediation SDK places a banner view: the SDK's own nine positions
// (their names, "BottomCenter" and the like, come from its toString).
using BannerPosition = sdk::mediation::AdViewPosition;

// What an interstitial's caller hears. This manager only ever answers None.
enum class InterVideoState { None = 0, Open = 1, Closed = 2 };
// What a rewarded ad's caller hears: None (nothing shown, or it failed) or Watched.
enum class RewardVideoState { None = 0, Open = 1, Watched = 2 };

class AdManager : public Singleton<AdManager>, public IChildLib {
    SR_COMPONENT(AdManager)
public:
    using InterCallback = std::function<void(InterVideoState)>;
    using RewardCallback = std::function<void(RewardVideoState)>;
    using OpenAdCallback = std::function<void(bool)>;
    using ClickCallback = std::function<void()>;

    static constexpr int maxBannerRetryAttempts = 10;
    static constexpr int MaxAdOpenRetryAttempts = 10;
    // Steps of the readiness waits, in real time (the game may be paused).
    static constexpr float kReadinessStepSeconds = 2.0f;

    // --- fields ------------------------------------------------------------------------
    // Name of the revenue event sent straight to analytics.
    std::string adRevenue = "ad_impression";
    // Scene data: show the banner as soon as it is set up.
    bool _isBannerAutoShow = false;
    // The banner is wanted on screen: set by ShowBanner, cleared by
    // DestroyBanner; every fresh banner load shows it again while set.
    bool isAdBanner = false;

    // Format switches the remote-configuration read sets (read at set-up and
    // at each show).
    bool _isOffBanner = false;
    bool _isOffMRec = false;
    bool _isOffInters = false;
    bool _isOffReward = false;
    bool _isOnOrOffAdsOpen = true;
    bool _isOffAdsResume = false;
    // The app-open spacing countdown has run out (the ad controller's
    // per-frame countdown sets it; every app-open request clears it).
    bool canShowAOA = true;

    // Scene data: where the banner view is created.
    KORM::BannerPosition _bannerPosition = KORM::BannerPosition::BottomCenter;
    KORM::BannerPosition BannerPosition() const { return _bannerPosition; }
    // Scene data: the no-ads popup, shown when a rewarded ad is asked for and
    // none can be shown.
    engine::Ref<engine::GameObject> _popUpNoAd;

    // Unit ids. All but the MRec's are replaced by the remote ids at start.
    std::string _BannerAdUnitID = "5c1e8a7f03b94d26";
    std::string _MRecAdUnitID = "9b2d4f6a81c0e357";
    std::string _InterstitialAdUnitID = "e4a07c93d5b61f28";
    std::string _RewardedAdUnitID = "73f9b1c2a8d04e65";
    // Scene data: the app-open unit ids; entry 0 becomes the remote id.
    std::vector<std::string> _OpenAdUnitIDs{"a0d6e3b5c7f21984"};

    // Load failures. Banner and MRec counts are never reset in a run; the
    // interstitial and rewarded ones return to 0 at each successful load.
    int bannerRetryAttempt = 0;
    int MRecRetryAttempt = 0;
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    // One count per app-open entry, rebuilt as zeros by Init.
    std::vector<int> AdOpenRetryAttemp;

    // One-shot callbacks: stored, invoked at most once, then cleared.
    InterCallback _callbackInter;
    RewardCallback _callbackReward;
    OpenAdCallback _callbackOpenAD;
    ClickCallback _bannerClickCallback;
    ClickCallback _MRecClickCallback;
    ClickCallback _interClickCallback;
    ClickCallback _rewardClickCallback;
    ClickCallback _adOpenClickCallback;

    // A full-screen ad is on screen (the level countdown stands still).
    bool IsShowingAd = false;
    // These three only ever go from false to true.
    bool _isSDKMaxInitDone = false;
    bool _isBannerInitDone = false;
    bool _isMRecInitDone = false;
    // A mediation interstitial is on screen (the ad break waits for it).
    bool isShowingInter = false;

    // Readiness budgets: 2-second waits left, shared by every call, never refilled.
    int initTimeBannerads = 10;  // banner set-up waiting for the SDK
    int initTimeMRexAds = 10;    // MRec set-up waiting for the SDK
    int initTimeBanner = 10;     // ShowBanner waiting for the banner set-up
    int initTimeMRec = 10;       // ShowMRec waiting for the MRec set-up

    // --- start-up and loading --------------------------------------------------------------
    // Logs, starts the SDK (InitMAX), listens for the app coming back to the
    // foreground, and reports done at once without waiting for the SDK.
    void Init(std::function<void()> _onInitDone) override;
    void InitMAX();
    // True unless the device reports no internet reachability.
    bool CheckInternetConnection() const;

    // Run by a delayed call by name, 2 s of game time after the SDK is ready.
    void InitBannerAndInters();
    // Wait (2 s real-time steps, budgeted) for the SDK, then set the view up
    // through the main-thread queue. Nobody waits for their results.
    engine::Task<void> InitializeBannerAds();
    engine::Task<void> InitializeMRecAds();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();

    // Loads; the retries call them by name.
    void ManuallyLoadBanner();
    void ManuallyLoadMRec();
    void LoadInterstitial();
    void LoadRewardedAd();
    bool InterstitialIsLoaded() const;
    bool VideoRewardIsLoaded() const;

    // Click actions (nothing in the game assigns them); chainable.
    AdManager& AssignClickCallBackBanner(ClickCallback callback);
    AdManager& AssignClickCallBackInter(ClickCallback callback);
    AdManager& AssignClickCallBackReward(ClickCallback callback);
    AdManager& AssignClickCallBackAdOpen(ClickCallback callback);
    // Waits delay seconds of game time, then calls callback when given.
    engine::Routine waitReloadAd(float delay, std::function<void()> callback);

    // --- show operations ------------------------------------------------------------------
    // Off: nothing, the callback is not called. Nothing to show: None at once
    // (and the no-ads popup when showNoAds and the scene has one).
    void ShowInterstitial(InterCallback callback, bool showNoAds);
    void ShowRewardVideo(RewardCallback callback, bool showNoAds);
    // Asynchronous: may wait for the banner / MRec set-up within its budget.
    // A matching Destroy* during that wait cancels the show.
    void ShowBanner();
    void DestroyBanner();
    void ShowMRec();
    void DestroyMRec();
    void ShowPopupNoAds();
    // The popup's own button closes it.
    void HidePopupNoAds();

    // --- app-open ---------------------------------------------------------------------------
    // The SDK reports the app-open ad of entry ID ready (false for an entry
    // that does not exist).
    bool AdsOpenIsLoaded(int ID) const;
    // isAdOpen: true for the launch ad, false for a resume ad. callback is optional.
    void ShowAdOpen(int ID, bool isAdOpen, OpenAdCallback callback);
    // The resume form for the last entry.
    void ShowAdOpen(OpenAdCallback callback);
    void InitAdOpen();
    void LoadAdOpen(int ID);
    engine::Routine waitLoadAdOpen(float time, int ID);
    // The direct network's foreground notification (true: in the foreground).
    void OnAppStateChanged(bool foreground);

    // --- component hooks ----------------------------------------------------------------------
    void start() override;
    // Going to the background ends the analytics session; coming back starts
    // a new one with the source "background".
    void onApplicationPause(bool paused) override;

    // Where ShowMRec puts the 300 x 250 dp view, in dp from the top-left
    // corner, for a screen of W x H pixels at dpi dots per inch whose safe
    // area starts safeY pixels above the bottom and is safeH pixels high.
    static std::pair<float, float> MRecPosition(double W, double H, double dpi, double safeY, double safeH);

    // --- SDK event handlers (subscribed by the set-ups) --------------------------------------
    void OnBannerAdLoadedEvent(const std::string& adUnitId, const sdk::mediation::AdInfo& info);
    void OnBannerAdFailedEvent(const std::string& adUnitId, const sdk::mediation::ErrorInfo& error);
    void OnBannerAdClickedEvent(const std::string& adUnitId, const sdk::mediation::AdInfo& info);
    void OnBannerAdRevenuePaidEvent(const std::string& adUnitId, const sdk::mediation::AdInfo& info);
    void OnMRecAdLoadedEvent(const std::string& adUnitId, const sdk::mediation::AdInfo& info);
    void OnMRecAdFailedEvent(const std::string& adUnitId, const sdk::mediation::ErrorInfo& error);
    void OnMRecAdClickedEvent(const std::string& adUnitId, const sdk::mediation::AdInfo& info);
    void OnMRecAdRevenuePaidEvent(const std::string& adUnitId, const sdk::mediation::AdInfo& info);
    void OnInterstitialLoadedEvent(const std::string& adUnitId, const sdk::mediation::AdInfo& info);
    void OnInterstitialFailedEvent(const std::string& adUnitId, const sdk::mediation::ErrorInfo& error);
    void Interstitial_OnAdDisplayedEvent(const std::string& adUnitId, const sdk::mediation::AdInfo& info);
    void InterstitialFailedToDisplayEvent(const std::string& adUnitId, const sdk::mediation::ErrorInfo& error,
                                          const sdk::mediation::AdInfo& info);
    void OnInterstitialDismissedEvent(const std::string& adUnitId, const sdk::mediation::AdInfo& info);
    void Interstitial_OnAdClickedEvent(const std::string& adUnitId, const sdk::mediation::AdInfo& info);
    void OnInterstitialRevenuePaidEvent(const std::string& adUnitId, const sdk::mediation::AdInfo& info);
    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const sdk::mediation::AdInfo& info);
    void OnRewardedAdFailedEvent(const std::string& adUnitId, const sdk::mediation::ErrorInfo& error);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const sdk::mediation::AdInfo& info);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const sdk::mediation::ErrorInfo& error,
                                          const sdk::mediation::AdInfo& info);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const sdk::mediation::Reward& reward,
                                         const sdk::mediation::AdInfo& info);
    void OnRewardedAdDismissedEvent(const std::string& adUnitId, const sdk::mediation::AdInfo& info);
    void OnRewardedAdClickedEvent(const std::string& adUnitId, const sdk::mediation::AdInfo& info);
    void OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const sdk::mediation::AdInfo& info);
    void AppOpen_OnAdLoadedEvent(const std::string& adUnitId, const sdk::mediation::AdInfo& info);
    void AppOpenOnAdLoadFailedEvent(const std::string& adUnitId, const sdk::mediation::ErrorInfo& error);
    void AppOpen_OnAdDisplayedEvent(const std::string& adUnitId, const sdk::mediation::AdInfo& info);
    void AppOpen_OnAdDisplayFailedEvent(const std::string& adUnitId, const sdk::mediation::ErrorInfo& error,
                                        const sdk::mediation::AdInfo& info);
    void OnAppOpenDismissedEvent(const std::string& adUnitId, const sdk::mediation::AdInfo& info);
    void AppOpen_OnAdClickedEvent(const std::string& adUnitId, const sdk::mediation::AdInfo& info);
    void OnAppOpenRevenuePaidEvent(const std::string& adUnitId, const sdk::mediation::AdInfo& info);
    // Every format's first revenue handler: "ad_impression" straight to analytics.
    void OnAdRevenuePaidEvent(const std::string& adUnitId, const sdk::mediation::AdInfo& impressionData);
    void TrackAdRevenue(const std::string& adUnitID, const sdk::mediation::AdInfo& adInfo);

private:
    // Start: waits for the remote mediation ids and copies them over.
    engine::Routine copyRemoteUnitIds();
    void onSdkInitialized();
    // Run by the main-thread queue.
    void setUpBanner();
    void setUpMRec();
    engine::Task<void> showBannerAsync();
    engine::Task<void> showMRecAsync();
    // The entry of an app-open unit id, -1 when it is not in the list.
    int openEntryOf(const std::string& adUnitId);
    bool hasOpenEntry(int ID) const;
    void invokeOpenAdCallback(bool closed, const char* guardText);

    // Bumped by Destroy*: a ShowBanner / ShowMRec still inside its readiness
    // wait then ends without showing.
    std::uint64_t bannerShowEpoch_ = 0;
    std::uint64_t mrecShowEpoch_ = 0;
    // An interstitial / rewarded show is between its request and its hide
    // or display failure; its callback belongs to that request alone.
    bool interInFlight_ = false;
    bool rewardInFlight_ = false;
    bool foregroundListenerAdded_ = false;
    bool sdkListenerAdded_ = false;
};

}  // namespace KORM
