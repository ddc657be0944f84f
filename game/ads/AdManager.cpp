// The mediation ad manager's start-up: the remote unit ids, the SDK's
// initialisation, the set-up of each format, its loads and the retries of
// failed loads.
#include "game/ads/AdManager.h"

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/TypeBuilder.h"
#include "game/ads/AdManagerSupport.h"
#include "game/framework/MainThread.h"
#include "game/state/Common.h"
#include "sdk/admob/MobileAds.h"

using Utilities::Common;
using sdk::mediation::AdInfo;
using sdk::mediation::Callbacks;
using sdk::mediation::ErrorInfo;
using sdk::mediation::MediationSdk;

namespace KORM {

using namespace admanager;

// Brings the ad formats up in stages and keeps their loads going. A routine begun in start() waits
// for the remote unit ids, while Init, called separately, subscribes to the SDK and starts it. The
// SDK's ready report sets up rewarded and app-open ads at once and the other formats by a delayed
// call. Each set-up attaches member functions to the SDK's events, and failed loads come back as
// delayed calls that load again. Those calls find their method by the strings registered here, so
// a renamed method needs its string changed both here and at its invoke().
SR_REGISTER(AdManager, engine::Component, "KORM.AdManager") {
    t.field("_isBannerAutoShow", &AdManager::_isBannerAutoShow)
        .field("canShowAOA", &AdManager::canShowAOA)
        .field("_bannerPosition", &AdManager::_bannerPosition)
        .field("_popUpNoAd", &AdManager::_popUpNoAd)
        .field("_BannerAdUnitID", &AdManager::_BannerAdUnitID)
        .field("_MRecAdUnitID", &AdManager::_MRecAdUnitID)
        .field("_InterstitialAdUnitID", &AdManager::_InterstitialAdUnitID)
        .field("_RewardedAdUnitID", &AdManager::_RewardedAdUnitID)
        .field("_OpenAdUnitIDs", &AdManager::_OpenAdUnitIDs)
        // Delayed calls by name and scene bindings.
        .method("ShowBanner", &AdManager::ShowBanner)
        .method("DestroyBanner", &AdManager::DestroyBanner)
        .method("ShowMRec", &AdManager::ShowMRec)
        .method("DestroyMRec", &AdManager::DestroyMRec)
        .method("ShowPopupNoAds", &AdManager::ShowPopupNoAds)
        .method("HidePopupNoAds", &AdManager::HidePopupNoAds)
        .method("InitBannerAndInters", &AdManager::InitBannerAndInters)
        .method("ManuallyLoadBanner", &AdManager::ManuallyLoadBanner)
        .method("ManuallyLoadMRec", &AdManager::ManuallyLoadMRec)
        .method("LoadInterstitial", &AdManager::LoadInterstitial)
        .method("LoadRewardedAd", &AdManager::LoadRewardedAd);
}

namespace {
// Other singletons this file reaches.
Callbacks& sdkEvents() { return Callbacks::get(); }
}  // namespace

// The analytics wrappers, shared by the AdManager files.
namespace admanager {
// May be null, so every wrapper below tests the result; without a manager the event is dropped and
// the ad flow carries on.
FirebaseManager* analytics() { return FirebaseManager::Instance(); }
void oneParamEvent(const std::string& name) {
    if (auto* f = analytics()) f->LogEventWithOneParam(name);
}
void adEvent(AD_TYPE type, AD_STATE state, const std::string& network) {
    if (auto* f = analytics()) f->LogADEvent(type, state, network);
}
// One click is reported twice, under two different wrapper calls, in the same order as
// ad_events::clicks uses.
void clickEvents(AD_TYPE type, const std::string& network) {
    if (auto* f = analytics()) {
        f->LogEventClickAds(type, network);
        f->LogEventAdsClicks(type, network);
    }
}
}  // namespace admanager

bool AdManager::CheckInternetConnection() const { return engine::Application::internetReachable(); }

// --- start ------------------------------------------------------------------------------

void AdManager::start() { startRoutine(copyRemoteUnitIds()); }

// Runs independently of Init, so the ids can change after the SDK was started. Until the remote
// read has stored its values the routine stays suspended and the unit ids keep what they had.
engine::Routine AdManager::copyRemoteUnitIds() {
    // The remote read is the only writer and stores "" for a missing key, so
    // a value at all means the read has run.
    auto remoteRead = [] { return Common::ads_aoa_id_max.has_value(); };
    co_await engine::wait::until(remoteRead);
    // Unconditional: an empty remote id replaces the compiled-in one.
    _BannerAdUnitID = Common::ads_banner_id_max.value_or("");
    // A missing value and a stored "" both end as an empty id. For the banner and MRec that
    // matters later: their set-up tests the id with isBlank and leaves the format unset.
    _InterstitialAdUnitID = Common::ads_inter_id_max.value_or("");
    _RewardedAdUnitID = Common::ads_reward_id_max.value_or("");
    if (_OpenAdUnitIDs.empty()) {
        // The scene gave no app-open entry: the remote id becomes the only one.
        Debug::LogWarning("[3rdLib]==> No app open ad unit in the scene, using the remote one <==");
        // The wait above guarantees a value here, so the dereference needs no test of its own. The
        // retry counters run parallel to this list, one per unit, and must grow with it: if
        // InitMAX ran while the list was empty, it sized them to 0, and the new entry needs a
        // counter at index 0.
        _OpenAdUnitIDs.push_back(*Common::ads_aoa_id_max);
        if (AdOpenRetryAttemp.size() < _OpenAdUnitIDs.size()) AdOpenRetryAttemp.resize(_OpenAdUnitIDs.size(), 0);
    } else {
        // Only the first entry follows the remote id; with three scene entries, the second and
        // third stay as the scene set them. The list keeps its length, so the retry counters still
        // match.
        _OpenAdUnitIDs[0] = *Common::ads_aoa_id_max;
    }
}

// --- Init and the SDK's initialisation ----------------------------------------------------

void AdManager::Init(std::function<void()> _onInitDone) {
    // _onInitDone runs before this method returns and says nothing about the SDK being ready; code
    // that needs readiness must look at _isSDKMaxInitDone instead.
    Debug::Log("[3rdLib]==========> Ad start Init! <==========");
    InitMAX();
    // The flag keeps a second Init from subscribing again, which would handle each foreground
    // change twice. The handler holds a Ref, not this, because the static event can outlive the
    // manager; the Ref then reads null and the change is ignored.
    if (!foregroundListenerAdded_) {
        foregroundListenerAdded_ = true;
        engine::Ref<AdManager> self(this);
        sdk::admob::AppStateEventNotifier::AppStateChanged() += [self](sdk::admob::AppState state) {
            if (auto* m = self.get()) m->OnAppStateChanged(state == sdk::admob::AppState::Foreground);
        };
    }
    // The manager does not wait for the SDK: its formats come up on their own.
    if (_onInitDone) _onInitDone();
}

void AdManager::InitMAX() {
    // Sets every app-open counter back to 0 and gives the list one counter per unit known at this
    // moment. Calling Init again therefore also restarts the app-open retry counts.
    AdOpenRetryAttemp.assign(_OpenAdUnitIDs.size(), 0);
    if (!sdkListenerAdded_) {
        sdkListenerAdded_ = true;
        engine::Ref<AdManager> self(this);
        sdkEvents().OnSdkInitializedEvent += [self](const sdk::mediation::SdkConfiguration&) {
            if (auto* m = self.get()) m->onSdkInitialized();
        };
    }
    // Comes after the subscription so that a ready report raised during this very call still
    // reaches onSdkInitialized.
    MediationSdk::InitializeSdk();
}

// The flag is set before any format is set up. The set-ups below attach listeners without a guard
// of their own, so this early return is what keeps a repeated report from attaching them twice.
void AdManager::onSdkInitialized() {
    // A second initialisation report must not set every format up again.
    if (_isSDKMaxInitDone) return;
    Debug::Log("[3rdLib]==> MAX SDK Initialized <==");
    _isSDKMaxInitDone = true;
    // Rewarded ads load whatever their switch says; only showing them is refused.
    InitializeRewardedAds();
    // The app-open switch is read here, about two seconds of game time before the banner,
    // interstitial and MRec switches are. Turning it on later does not bring InitAdOpen about from
    // here.
    if (_isOnOrOffAdsOpen) InitAdOpen();
    invoke("InitBannerAndInters", 2.0f);
}

void AdManager::InitBannerAndInters() {
    // The switches are read now only: a format off at this moment stays unset for the run.
    if (!_isOffBanner) engine::forget(InitializeBannerAds());
    // Interstitials are set up directly in this call, whereas the banner and MRec go through
    // detached tasks that finish with a main-thread job. Code after this line cannot count on
    // those two being ready.
    if (!_isOffInters) InitializeInterstitialAds();
    if (!_isOffMRec) engine::forget(InitializeMRecAds());
}

// --- banner and MRec set-up -----------------------------------------------------------------

engine::Task<void> AdManager::InitializeBannerAds() {
    // The manager may be destroyed while the task sleeps, so members are touched after the
    // co_await only once self still answers. When the call comes from onSdkInitialized the ready
    // flag is already set and the loop is skipped.
    engine::Ref<AdManager> self(this);
    while (!_isSDKMaxInitDone && initTimeBannerads > 0) {
        Debug::LogWarning("[3rdLib]==> Waiting Max SDK init done! <==");
        // The step is in seconds and Delay is given milliseconds: a step of 0.5 would become 500.
        // A budget of 3 allows at most three such waits.
        co_await engine::Delay(int64_t(kReadinessStepSeconds * 1000));
        if (!self.get()) co_return;
        --initTimeBannerads;
    }
    // Also when the SDK never became ready: a spent budget lets the set-up go ahead.
    MainThread::AddJob([self] {
        // Looked up once more, since the manager can go between queuing the job and running it.
        if (auto* m = self.get()) m->setUpBanner();
    });
}

engine::Task<void> AdManager::InitializeMRecAds() {
    // Same wait as the banner's but with its own budget, so one format using up its steps leaves
    // the other's untouched.
    engine::Ref<AdManager> self(this);
    while (!_isSDKMaxInitDone && initTimeMRexAds > 0) {
        Debug::LogWarning("[3rdLib]==> Waiting Max SDK init done! <==");
        co_await engine::Delay(int64_t(kReadinessStepSeconds * 1000));
        if (!self.get()) co_return;
        --initTimeMRexAds;
    }
    MainThread::AddJob([self] {
        if (auto* m = self.get()) m->setUpMRec();
    });
}

void AdManager::setUpBanner() {
    // The switch is tested again because it may have changed while the task waited. Returning here
    // leaves _isBannerInitDone unset and attaches no listener.
    if (_isOffBanner || !Common::ads_banner_show || isBlank(_BannerAdUnitID)) return;
    Debug::Log("[3rdLib]==> Init banner <==");
    // The network is empty because it is not known until an ad has loaded; the loaded handler
    // passes the real name.
    adEvent(AD_TYPE::banner, AD_STATE::load, "");
    auto& banner = sdkEvents().Banner;
    listen(*this, banner.OnAdLoadedEvent, &AdManager::OnBannerAdLoadedEvent);
    listen(*this, banner.OnAdLoadFailedEvent, &AdManager::OnBannerAdFailedEvent);
    listen(*this, banner.OnAdClickedEvent, &AdManager::OnBannerAdClickedEvent);
    // Two handlers hear each payment: the first is shared by the banner, MRec, interstitial and
    // rewarded formats, the second is the banner's own. A change to the shared one affects all
    // four.
    listen(*this, banner.OnAdRevenuePaidEvent, &AdManager::OnAdRevenuePaidEvent);
    listen(*this, banner.OnAdRevenuePaidEvent, &AdManager::OnBannerAdRevenuePaidEvent);
    MediationSdk::CreateBanner(_BannerAdUnitID, _bannerPosition);
    MediationSdk::SetBannerExtraParameter(_BannerAdUnitID, "adaptive_banner", "true");
    MediationSdk::SetBannerBackgroundColor(_BannerAdUnitID, {1, 1, 1, 0});
    // Started before the flag is set, so an auto-shown banner waits one step.
    if (_isBannerAutoShow) ShowBanner();
    _isBannerInitDone = true;
}

void AdManager::setUpMRec() {
    // Unlike the banner, the MRec does not depend on Common::ads_banner_show.
    if (_isOffMRec || isBlank(_MRecAdUnitID)) return;
    adEvent(AD_TYPE::MRec, AD_STATE::load, "");
    MediationSdk::CreateMRec(_MRecAdUnitID, sdk::mediation::AdViewPosition::BottomCenter);
    auto& mrec = sdkEvents().MRec;
    listen(*this, mrec.OnAdLoadedEvent, &AdManager::OnMRecAdLoadedEvent);
    listen(*this, mrec.OnAdLoadFailedEvent, &AdManager::OnMRecAdFailedEvent);
    listen(*this, mrec.OnAdClickedEvent, &AdManager::OnMRecAdClickedEvent);
    // Expanding and collapsing change nothing here.
    mrec.OnAdExpandedEvent += [](const std::string&, const AdInfo&) {};
    mrec.OnAdCollapsedEvent += [](const std::string&, const AdInfo&) {};
    listen(*this, mrec.OnAdRevenuePaidEvent, &AdManager::OnAdRevenuePaidEvent);
    listen(*this, mrec.OnAdRevenuePaidEvent, &AdManager::OnMRecAdRevenuePaidEvent);
    _isMRecInitDone = true;
}

// --- interstitial and rewarded set-up -------------------------------------------------------

void AdManager::InitializeInterstitialAds() {
    auto& inter = sdkEvents().Interstitial;
    listen(*this, inter.OnAdLoadedEvent, &AdManager::OnInterstitialLoadedEvent);
    listen(*this, inter.OnAdLoadFailedEvent, &AdManager::OnInterstitialFailedEvent);
    listen(*this, inter.OnAdDisplayFailedEvent, &AdManager::InterstitialFailedToDisplayEvent);
    listen(*this, inter.OnAdDisplayedEvent, &AdManager::Interstitial_OnAdDisplayedEvent);
    listen(*this, inter.OnAdClickedEvent, &AdManager::Interstitial_OnAdClickedEvent);
    listen(*this, inter.OnAdHiddenEvent, &AdManager::OnInterstitialDismissedEvent);
    listen(*this, inter.OnAdRevenuePaidEvent, &AdManager::OnAdRevenuePaidEvent);
    listen(*this, inter.OnAdRevenuePaidEvent, &AdManager::OnInterstitialRevenuePaidEvent);
    // The first load is requested last, once the handlers that continue the load and retry cycle
    // are attached.
    LoadInterstitial();
}

void AdManager::InitializeRewardedAds() {
    auto& rewarded = sdkEvents().Rewarded;
    listen(*this, rewarded.OnAdLoadedEvent, &AdManager::OnRewardedAdLoadedEvent);
    listen(*this, rewarded.OnAdLoadFailedEvent, &AdManager::OnRewardedAdFailedEvent);
    listen(*this, rewarded.OnAdDisplayFailedEvent, &AdManager::OnRewardedAdFailedToDisplayEvent);
    listen(*this, rewarded.OnAdDisplayedEvent, &AdManager::OnRewardedAdDisplayedEvent);
    listen(*this, rewarded.OnAdClickedEvent, &AdManager::OnRewardedAdClickedEvent);
    listen(*this, rewarded.OnAdHiddenEvent, &AdManager::OnRewardedAdDismissedEvent);
    // The reward arrives as an event separate from the ad being hidden, so the two have separate
    // handlers.
    listen(*this, rewarded.OnAdReceivedRewardEvent, &AdManager::OnRewardedAdReceivedRewardEvent);
    listen(*this, rewarded.OnAdRevenuePaidEvent, &AdManager::OnAdRevenuePaidEvent);
    listen(*this, rewarded.OnAdRevenuePaidEvent, &AdManager::OnRewardedAdRevenuePaidEvent);
    LoadRewardedAd();
}

// --- loads --------------------------------------------------------------------------------

void AdManager::ManuallyLoadBanner() { MediationSdk::LoadBanner(_BannerAdUnitID); }

void AdManager::ManuallyLoadMRec() { MediationSdk::LoadMRec(_MRecAdUnitID); }

// Serves both the first load and the retries. The id is read on each call, so a retry picks up a
// remote id copied in the meantime, and each attempt reports its own load event.
void AdManager::LoadInterstitial() {
    Debug::Log("[3rdLib]==> Start load Interstitial " + _InterstitialAdUnitID + " <==");
    adEvent(AD_TYPE::inter, AD_STATE::load, "");
    MediationSdk::LoadInterstitial(_InterstitialAdUnitID);
}

void AdManager::LoadRewardedAd() {
    Debug::Log("[3rdLib]==> Load reward Ad " + _RewardedAdUnitID + " ! <==");
    adEvent(AD_TYPE::reward, AD_STATE::load, "");
    MediationSdk::LoadRewardedAd(_RewardedAdUnitID);
}

// Asks the SDK about the current id each time; nothing is cached, so after an id change the answer
// concerns the new unit.
bool AdManager::InterstitialIsLoaded() const { return MediationSdk::IsInterstitialReady(_InterstitialAdUnitID); }

bool AdManager::VideoRewardIsLoaded() const { return MediationSdk::IsRewardedAdReady(_RewardedAdUnitID); }

// --- load results and retries -----------------------------------------------------------------
// The retries are delayed calls by name in game time: they stand still while
// the game is paused at time scale 0.

void AdManager::OnBannerAdLoadedEvent(const std::string& adUnitId, const AdInfo& info) {
    // Every fresh load shows the banner again while it is wanted.
    if (isAdBanner) ShowBanner();
    Debug::Log("[3rdLib]==> Banner ad loaded " + adUnitId + " <==");
    adEvent(AD_TYPE::banner, AD_STATE::load_done, info.NetworkName);
}

void AdManager::OnBannerAdFailedEvent(const std::string&, const ErrorInfo& error) {
    Debug::LogError("[3rdLib]==> Banner ad failed to load with error code: " + errorCodeName(error) + " <==");
    adEvent(AD_TYPE::banner, AD_STATE::load_fail, "");
    // Counted before the test, so the tenth failure still schedules a load, while the eleventh
    // sends the stop event instead of "ad_banner_fail" and schedules nothing.
    ++bannerRetryAttempt;
    // The count is never reset: the banner gives up for the run at its 11th failure in all.
    if (bannerRetryAttempt > maxBannerRetryAttempts) {
        Debug::LogWarning("[3rdLib]==> Max retry reached, stop retrying banner load <==");
        oneParamEvent("ad_banner_fail_stop_retry");
        return;
    }
    oneParamEvent("ad_banner_fail");
    invoke("ManuallyLoadBanner", backoffSeconds(bannerRetryAttempt));
}

void AdManager::OnMRecAdLoadedEvent(const std::string& adUnitId, const AdInfo& info) {
    Debug::Log("[3rdLib]==> MRec ad loaded " + adUnitId + " <==");
    adEvent(AD_TYPE::MRec, AD_STATE::load_done, info.NetworkName);
}

void AdManager::OnMRecAdFailedEvent(const std::string&, const ErrorInfo& error) {
    Debug::LogError("[3rdLib]==> MRec ad failed to load with error code: " + errorCodeName(error) + " <==");
    adEvent(AD_TYPE::MRec, AD_STATE::load_fail, "");
    // There is no limit here, so every failure schedules another load. OnMRecAdLoadedEvent leaves
    // the count alone, so the back-off is computed from accumulated failures, not from failures in
    // a row.
    ++MRecRetryAttempt;
    invoke("ManuallyLoadMRec", backoffSeconds(MRecRetryAttempt));
}

void AdManager::OnInterstitialLoadedEvent(const std::string&, const AdInfo& info) {
    Debug::Log("[3rdLib]==> Interstitial loaded <==");
    adEvent(AD_TYPE::inter, AD_STATE::load_done, info.NetworkName);
    // Makes the count one of consecutive failures: after three failures and a load, the next
    // failure asks backoffSeconds for attempt 1, not 4.
    interstitialRetryAttempt = 0;
}

void AdManager::OnInterstitialFailedEvent(const std::string&, const ErrorInfo& error) {
    ++interstitialRetryAttempt;
    Debug::LogError("[3rdLib]==> Interstitial failed to load with error code: " + errorCodeName(error) + " <==");
    oneParamEvent("ad_inter_fail");
    // No attempt limit applies; retrying goes on until a load succeeds. The count was raised
    // first, so the back-off never sees 0.
    invoke("LoadInterstitial", backoffSeconds(interstitialRetryAttempt));
}

void AdManager::OnRewardedAdLoadedEvent(const std::string&, const AdInfo& info) {
    adEvent(AD_TYPE::reward, AD_STATE::load_done, info.NetworkName);
    rewardedRetryAttempt = 0;
}

void AdManager::OnRewardedAdFailedEvent(const std::string&, const ErrorInfo& error) {
    ++rewardedRetryAttempt;
    Debug::LogError("[3rdLib]==> Rewarded ad failed to load with error code: " + errorCodeName(error) + " <==");
    oneParamEvent("ad_rewarded_fail");
    // Follows the interstitial's scheme with its own counter, so trouble in one format does not
    // lengthen the other's delay.
    invoke("LoadRewardedAd", backoffSeconds(rewardedRetryAttempt));
}

// --- click actions and the spare reload routine ---------------------------------------------

AdManager& AdManager::AssignClickCallBackBanner(ClickCallback callback) {
    // Replaces any earlier action, and an empty callback clears it. Returning the manager lets the
    // four assignments be chained.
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

// Both parameters are taken by value so that they live in the coroutine's frame across the wait; a
// reference could dangle by the time it resumes. An empty callback is allowed and just lets the
// delay pass.
engine::Routine AdManager::waitReloadAd(float delay, std::function<void()> callback) {
    co_await engine::wait::seconds(delay);
    if (callback) callback();
}

}  // namespace KORM
