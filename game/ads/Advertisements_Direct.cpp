// The direct ad network's app-open, banner, interstitial and rewarded ads:
// start-up, loads, shows, reloads and their paid values.
//
// Every SDK answer is handled on the main thread. The SDK is told to raise
// its events there as soon as the controller exists, and any answer that
// still arrives elsewhere is handed over through the SDK's own executor.
// Nothing is loaded before the SDK has reported its initialisation: a load
// on an uninitialised SDK only fails, and its retries would spin for the
// whole launch.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Engine.h"
#include "game/ads/AdEvents.h"
#include "game/ads/AdManager.h"
#include "game/ads/Advertisements.h"
#include "game/ads/DirectMainThread.h"
#include "game/framework/Debug.h"
#include "game/state/Common.h"
#include "sdk/admob/BannerView.h"
#include "sdk/admob/FullScreenAds.h"
#include "sdk/admob/MobileAds.h"

using Utilities::Common;
namespace admob = sdk::admob;

namespace {

// Other singletons this file reaches.
KORM::AdManager* mediation() { return KORM::AdManager::Existing(); }

const char* boolText(bool b) { return b ? "True" : "False"; }

using direct_ads::onMain;

// A handler of the controller that runs on the main thread and only while the controller exists.
template <class... A, class F>
std::function<void(A...)> handler(Advertisements* ads, F f) {
    // A weak reference is captured instead of the raw pointer, and it is tested inside the
    // function given to onMain, so an answer that arrives after the controller has gone is
    // dropped. The arguments are captured by value: even a parameter declared as a const reference
    // is copied, because the SDK's object may be gone by the time the main thread gets to it.
    engine::Ref<Advertisements> self(ads);
    return [self, f](A... args) {
        onMain([self, f, args...] {
            if (auto* a = self.get()) f(*a, args...);
        });
    };
}

}  // namespace

void Advertisements::PrintStatus(std::string_view message) { Debug::Log(message); }

// The app-open, banner, interstitial and rewarded loads all take their request from here, so a
// setting added here reaches all four.
admob::AdRequest Advertisements::CreateAdRequest() const { return admob::AdRequest{}; }

// --- start-up ---------------------------------------------------------------------

void Advertisements::InitAdmob() {
    traceRequest("InitAdmob");
    Debug::LogCheck("log check init admob");
    admob::MobileAds::SetRaiseAdEventsOnUnityMainThread(true);
    auto onInit = handler<const admob::InitializationStatus&>(this, [](Advertisements& a, const admob::InitializationStatus& s) {
        // Must come before the next call: the loads it starts ask refuseBeforeInit, which would
        // turn them away while the flag is still clear.
        a.initAdmobSuccess = true;
        a.HandleInitCompleteAction(s);
    });
    admob::MobileAds::Initialize(onInit);
}

// Starts the first load of the three full-screen formats, each by its own way: app-open at once,
// interstitial from the completion of another Initialize call, rewarded after a delay in a task
// nobody waits for. The banner is not started here; it has to be requested separately.
void Advertisements::HandleInitCompleteAction(const admob::InitializationStatus&) {
    // Already on the main thread, inside the SDK's frame update.
    RequestAndLoadAppOpenAd();
    InitializeInterstitialAd();
    engine::forget(InitializeRewardedAd());
}

// The load is made from the completion callback, not from this body. The callback does not set
// initAdmobSuccess, so it relies on InitAdmob having completed first; without that
// RequestInterstitialAd would refuse.
void Advertisements::InitializeInterstitialAd() {
    admob::MobileAds::SetRaiseAdEventsOnUnityMainThread(true);
    auto onInit = handler<const admob::InitializationStatus&>(
        this, [](Advertisements& a, const admob::InitializationStatus&) { a.RequestInterstitialAd(); });
    admob::MobileAds::Initialize(onInit);
}

engine::Task<> Advertisements::InitializeRewardedAd() {
    // The task outlives this call, so after the wait the controller is reached through the
    // reference and not through this, which may be dangling by then. The unit id is also read only
    // after the wait, as it stands at that moment.
    engine::Ref<Advertisements> self(this);
    co_await engine::Delay(500);
    auto* a = self.get();
    if (!a) co_return;
    if (a->rewardedAdUnitId.empty()) {
        // The first rewarded request then comes from a show request.
        Debug::LogError("Rewarded ad unit ID is not set.");
        co_return;
    }
    a->RequestRewardedAd();
}

// True means that the caller must stop. A refused request is dropped, not queued, and no retry is
// scheduled for it, since the banner and rewarded retries are set up only by a load that was made
// and failed.
bool Advertisements::refuseBeforeInit(std::string_view format) const {
    if (initAdmobSuccess) return false;
    Debug::LogWarning(fmt::format("[Ads] the direct network is not initialised: no {} requested", format));
    return true;
}

// --- app-open ---------------------------------------------------------------------

void Advertisements::DestroyAppOpenAd() {
    // Works with no ad held, so it can be called before every load. Resetting the pointer makes
    // IsAppOpenAdAvailable answer false until the next load succeeds.
    if (appOpenAd) appOpenAd->Destroy();
    appOpenAd.reset();
}

void Advertisements::RequestAndLoadAppOpenAd() {
    if (refuseBeforeInit("app-open ad")) return;
    Debug::Log("Requesting App Open ad.");
    DestroyAppOpenAd();
    auto onLoad = handler<std::shared_ptr<admob::AppOpenAd>, std::optional<admob::LoadAdError>>(
        this, [](Advertisements& a, std::shared_ptr<admob::AppOpenAd> ad, std::optional<admob::LoadAdError> error) {
            // A failed load is not retried: the next cycle starts only after a close or a failed show.
            if (error) {
                Debug::Log("App open ad failed to load with error: " + error->GetMessage());
                return;
            }
            if (!ad) {
                Debug::Log("App open ad failed to load.");
                return;
            }
            Debug::Log("App Open ad loaded. Please background the app and return.");
            a.appOpenAd = ad;
            // The four hours count from the arrival of the ad, not from the request. An ad that
            // arrives at 10:00 can be shown up to 13:59:59; at exactly 14:00 the strict comparison
            // in IsAppOpenAdAvailable rejects it.
            a.appOpenExpireTime = a.now() + a.APPOPEN_TIMEOUT;
            a.subscribeAppOpen(ad);
        });
    admob::AppOpenAd::Load(adUnitAppOpen, CreateAdRequest(), onLoad);
}

void Advertisements::subscribeAppOpen(const std::shared_ptr<admob::AppOpenAd>& ad) {
    ad->OnAdFullScreenContentOpened += handler<>(this, [](Advertisements&) { Debug::Log("App open ad opened."); });
    ad->OnAdFullScreenContentClosed += handler<>(this, [](Advertisements& a) {
        Debug::Log("App open ad closed.");
        // The reload runs from a routine after a wait of 1, so the old ad is destroyed later and
        // not inside its own close event. It is started before the mediation callback, so nothing
        // that callback does can hold it back.
        a.startRoutine(a.WaitLoadAdOpen(1));
        try {
            if (auto* m = mediation()) {
                // Cleared before the callback runs, so the callback already finds no ad showing.
                // Because the slot is emptied before the call as well, a new callback stored
                // during the call is kept.
                m->IsShowingAd = false;
                // One-shot: taken out before the call, so a callback that throws is not kept either.
                if (auto callback = std::exchange(m->_callbackOpenAD, nullptr)) callback(false);
            }
        } catch (const std::exception& e) {
            Debug::LogError(fmt::format("[3rdLib]==> Callback ad open error: {} <==", e.what()));
        } catch (...) {
            Debug::LogError("[3rdLib]==> Callback ad open error: unknown exception <==");
        }
    });
    ad->OnAdImpressionRecorded +=
        handler<>(this, [](Advertisements&) { Debug::Log("App open ad recorded an impression."); });
    ad->OnAdClicked += handler<>(this, [](Advertisements&) {
        ad_events::clicks(AD_TYPE::open, "Admob");
        Debug::Log("App open ad recorded a click.");
    });
    ad->OnAdFullScreenContentFailed += handler<admob::AdError>(this, [](Advertisements& a, admob::AdError error) {
        // The mediation manager's flag and callback stay as they are.
        Debug::Log("App open ad failed to show with error: " + error.GetMessage());
        a.startRoutine(a.WaitLoadAdOpen(1));
    });
    ad->OnAdPaid += handler<admob::AdValue>(
        this, [](Advertisements&, admob::AdValue v) { ad_events::impression(v.Value, v.CurrencyCode); });
}

engine::Routine Advertisements::WaitLoadAdOpen(float time) {
    co_await engine::wait::seconds(time);
    RequestAndLoadAppOpenAd();
}

bool Advertisements::IsAppOpenAdAvailable() const {
    Debug::LogCheck(fmt::format("log check appOpenAd {}", boolText(appOpenAd != nullptr)));
    if (!appOpenAd) return false;
    const bool canShow = appOpenAd->CanShowAd();
    const bool fresh = now() < appOpenExpireTime;
    Debug::LogCheck(fmt::format("log check appOpenAd.CanShowAd {}", boolText(canShow)));
    Debug::LogCheck(fmt::format("log check DateTime.Now < appOpenExpireTime {}", boolText(fresh)));
    return canShow && fresh;
}

bool Advertisements::ShowAppOpenAd() {
    traceRequest("app-open ad");
    Debug::LogCheck(fmt::format("log check AOA is_offAOA {}", boolText(is_offAOA)));
    if (is_offAOA) return false;
    // With a duration of 30, an ad shown 29.9 s ago refuses the request and one shown 30 s ago
    // lets it pass. Before the first show the value is the largest double, which passes whatever
    // the limit.
    const double since = SecondsSinceLastTimeShowAOA();
    Debug::LogCheck(fmt::format("log check AOA seconds since last show {}", since));
    if (since < Common::ads_aoa_duration) return false;
    const bool available = IsAppOpenAdAvailable();
    Debug::LogCheck(fmt::format("log check AOA !IsAppOpenAdAvailable {}", boolText(!available)));
    // An expired or unshowable ad is not reloaded here.
    if (!available) return false;
    Debug::LogCheck("log check show AOA");
    appOpenAd->Show();
    // Stamped when the show is asked for, not when the ad closes, so the time the ad spends on
    // screen counts towards the interval. A failure to show is reported later through the ad's own
    // event and changes neither this stamp nor the answer.
    lastTimeShowAOA = now();
    return true;
}

// --- banner -----------------------------------------------------------------------

void Advertisements::ManuallyLoadBannerAdaptive() { RequestBannerAdaptive(); }

// The three switches end the request silently and schedule nothing. They are tested again on each
// retry, so switching the banner off also ends a running chain of retries.
void Advertisements::RequestBannerAdaptive() {
    if (is_offBanner || !Common::ads_banner_show || !can_show_banner) return;
    Debug::Log(boolText(initAdmobSuccess));
    if (refuseBeforeInit("banner")) return;
    // The old view has to go before bannerView is overwritten; afterwards nothing here would hold
    // it to hide or destroy it.
    destroyDirectBanner();
    // Computed anew for each request, so the banner fits the orientation the device has at that
    // moment.
    const auto size = admob::AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(admob::AdSize::FullWidth);
    bannerView = admob::BannerView::Create(adUnitBannerCollapse, size, admob::AdPosition::Bottom);
    // Subscribed before LoadAd, so that neither the loaded nor the failed event can be missed; a
    // missed failure would also mean no retry.
    subscribeBanner(bannerView);
    // Shown at its position once loaded; only a hide or destroy takes it away.
    bannerView->LoadAd(CreateAdRequest());
}

void Advertisements::subscribeBanner(const std::shared_ptr<admob::BannerView>& view) {
    view->OnBannerAdLoaded += handler<>(this, [](Advertisements&) { Debug::Log("Banner ad loaded."); });
    view->OnBannerAdLoadFailed += handler<admob::LoadAdError>(this, [](Advertisements& a, admob::LoadAdError error) {
        Debug::Log("Banner ad failed to load with error: " + error.GetMessage());
        // Raised before it is used, so the first failure takes exponent 1 and waits 2 s. From the
        // sixth failure on, min holds the exponent at 6: the tenth still waits 64 s.
        a.bannerRetryAttempt += 1;
        // 2, 4, 8, 16, 32, then 64 s of game time; the retry passes every gate again.
        const float delay = std::pow(2.0f, static_cast<float>(std::min(6, a.bannerRetryAttempt)));
        // The string has to match the name given in SR_REGISTER, so a rename must change both.
        a.invoke("ManuallyLoadBannerAdaptive", delay);
    });
    view->OnAdImpressionRecorded +=
        handler<>(this, [](Advertisements&) { Debug::Log("Banner ad recorded an impression."); });
    view->OnAdClicked += handler<>(this, [](Advertisements&) {
        ad_events::clicks(AD_TYPE::banner, "Admob");
        Debug::Log("Banner ad recorded a click.");
    });
    view->OnAdFullScreenContentOpened += handler<>(this, [](Advertisements& a) {
        // The viewer tapped through: no direct banner is requested again in this run.
        a.can_show_banner = false;
        Debug::Log("Banner adaptive opening.");
    });
    view->OnAdFullScreenContentClosed += handler<>(this, [](Advertisements&) { Debug::Log("Banner ad closed."); });
    view->OnAdPaid += handler<admob::AdValue>(
        this, [](Advertisements&, admob::AdValue v) { ad_events::impression(v.Value, v.CurrencyCode); });
}

void Advertisements::hideDirectBanner() {
    if (bannerView) bannerView->Hide();
}

void Advertisements::destroyDirectBanner() {
    if (bannerView) bannerView->Destroy();
}

// --- interstitial -------------------------------------------------------------------

void Advertisements::RequestInterstitialAd() {
    if (refuseBeforeInit("interstitial")) return;
    // The held ad is given up before the new load starts, so there is none to show until the
    // answer arrives. The availability flag is not touched here: the close and failed-show
    // handlers clear it before they call, and a successful load sets it.
    if (interstitialAd) interstitialAd->Destroy();
    interstitialAd.reset();
    auto onLoad = handler<std::shared_ptr<admob::InterstitialAd>, std::optional<admob::LoadAdError>>(
        this, [](Advertisements& a, std::shared_ptr<admob::InterstitialAd> ad, std::optional<admob::LoadAdError> error) {
            if (error || !ad) {
                // Not retried: the availability flag stays clear, so no show request asks again this run.
                Debug::LogError("Interstitial ad failed to load: " + (error ? error->GetMessage() : std::string()));
                return;
            }
            a.interstitialAd = ad;
            a.isInterstitialAvailable = true;
            a.subscribeInterstitial(ad);
            Debug::Log("Interstitial ad loaded successfully.");
        });
    admob::InterstitialAd::Load(interstitialAdUnitId, CreateAdRequest(), onLoad);
}

void Advertisements::subscribeInterstitial(const std::shared_ptr<admob::InterstitialAd>& ad) {
    // An interstitial serves one show. Closing it or failing to show it clears the flag first and
    // then loads a replacement, so a load that fails afterwards leaves the flag clear.
    ad->OnAdFullScreenContentClosed += handler<>(this, [](Advertisements& a) {
        Debug::Log("Interstitial ad closed.");
        a.isInterstitialAvailable = false;
        a.RequestInterstitialAd();
    });
    ad->OnAdFullScreenContentFailed += handler<admob::AdError>(this, [](Advertisements& a, admob::AdError error) {
        Debug::LogError("Interstitial ad failed to show: " + error.GetMessage());
        a.isInterstitialAvailable = false;
        a.RequestInterstitialAd();
    });
    // The id is copied out so that the handler below need not capture the ad. An ad whose own
    // event held a shared pointer to it would keep itself alive.
    const std::string unit = ad->GetAdUnitID();
    ad->OnAdPaid += handler<admob::AdValue>(this, [unit](Advertisements&, admob::AdValue v) {
        ad_events::impression(v.Value, v.CurrencyCode, unit, "Interstitial");
        // The paid value is in millionths of the currency unit: 2500 is logged as 0.0025. The
        // event above gets the undivided number.
        Debug::Log(fmt::format("Interstitial ad impression logged with revenue: {} {}",
                               static_cast<double>(v.Value) / 1'000'000.0, v.CurrencyCode));
    });
}

// The callback runs in every case and before this call returns: after Show, after a request for a
// new ad, or with nothing done when the flag is clear. It therefore does not tell the caller that
// an ad was shown or has closed.
void Advertisements::ShowInterstitialAdAdmob(std::function<void()> callback) {
    Debug::Log(fmt::format("ShowInterstitialAd: isInterstitialAvailable = {}", boolText(isInterstitialAvailable)));
    if (isInterstitialAvailable) {
        Debug::Log("ShowInterstitialAd: isOffInter 1");
        // The flag records only that a load succeeded; the ad itself may still refuse to be shown.
        // Such an ad is replaced by a new load, and this request shows nothing.
        if (interstitialAd && interstitialAd->CanShowAd()) {
            Debug::Log("ShowInterstitialAd: isOffInter 2");
            interstitialAd->Show();
        } else {
            Debug::Log("ShowInterstitialAd: isOffInter 3");
            Debug::LogWarning("Interstitial ad is not ready. Requesting new ad...");
            RequestInterstitialAd();
        }
    }
    if (callback) callback();
}

// --- rewarded ---------------------------------------------------------------------

void Advertisements::RequestRewardedAd() {
    if (refuseBeforeInit("rewarded ad")) return;
    if (rewardedAd) rewardedAd->Destroy();
    rewardedAd.reset();
    auto onLoad = handler<std::shared_ptr<admob::RewardedAd>, std::optional<admob::LoadAdError>>(
        this, [](Advertisements& a, std::shared_ptr<admob::RewardedAd> ad, std::optional<admob::LoadAdError> error) {
            if (error || !ad) {
                Debug::LogError("Rewarded ad failed to load: " + (error ? error->GetMessage() : std::string()));
                // The ad held before was already dropped when the load began, so the flag must not
                // keep promising one. The retry below goes by name, so RequestRewardedAd must stay
                // registered under that name in SR_REGISTER.
                a.isRewardedAvailable = false;
                // Every 5 s of game time until a load succeeds.
                a.invoke("RequestRewardedAd", 5);
                return;
            }
            a.rewardedAd = ad;
            // Counted from the arrival of the ad: one that arrives at 10:00:00 is refused from
            // 10:05:00 on. Nothing replaces it at that moment; the next show request finds it
            // expired and asks for a new one.
            a.rewardedExpireTime = a.now() + a.REWARDED_TIMEOUT;
            a.isRewardedAvailable = true;
            a.subscribeRewarded(ad);
            Debug::Log("Rewarded ad loaded successfully.");
        });
    admob::RewardedAd::Load(rewardedAdUnitId, CreateAdRequest(), onLoad);
}

// These handlers only keep the stock filled and report the revenue. The reward does not pass
// through here; it comes through the function that ShowRewardedAdAdmob gives to Show.
void Advertisements::subscribeRewarded(const std::shared_ptr<admob::RewardedAd>& ad) {
    ad->OnAdFullScreenContentOpened += handler<>(this, [](Advertisements&) { Debug::Log("Rewarded ad opened."); });
    ad->OnAdFullScreenContentClosed += handler<>(this, [](Advertisements& a) {
        Debug::Log("Rewarded ad closed.");
        a.isRewardedAvailable = false;
        a.RequestRewardedAd();
    });
    ad->OnAdFullScreenContentFailed += handler<admob::AdError>(this, [](Advertisements& a, admob::AdError error) {
        Debug::LogError("Rewarded ad failed to show: " + error.GetMessage());
        a.isRewardedAvailable = false;
        a.RequestRewardedAd();
    });
    const std::string unit = ad->GetAdUnitID();
    ad->OnAdPaid += handler<admob::AdValue>(this, [unit](Advertisements&, admob::AdValue v) {
        ad_events::impression(v.Value, v.CurrencyCode, unit, "Rewarded");
    });
}

// Answers true when the SDK reports the reward and false at once when no ad can be shown. If the
// ad is shown but closed before the reward is earned, onCompleted is not called at all, so a
// caller must not wait for an answer.
void Advertisements::ShowRewardedAdAdmob(std::function<void(bool)> onCompleted) {
    if (isRewardedAvailable && rewardedAd && rewardedAd->CanShowAd() && now() < rewardedExpireTime) {
        // Built without handler because it needs nothing from the controller: the caller's
        // function is still called if the controller has gone. The SDK's reward value is ignored;
        // only the fact that it came counts.
        auto onEarned = [onCompleted](admob::Reward) {
            onMain([onCompleted] {
                if (onCompleted) onCompleted(true);
            });
        };
        rewardedAd->Show(onEarned);
        return;
    }
    Debug::LogWarning("Rewarded ad is not ready. Requesting new ad...");
    // The caller is answered before the load starts and does not get the ad that load brings; it
    // has to ask again. The request also destroys a held ad that has expired.
    if (onCompleted) onCompleted(false);
    RequestRewardedAd();
}

// Turns the yes-or-no answer of a rewarded show into a plain callback: false, or an empty
// function, does nothing.
void Advertisements::OnRewardHandle(bool isCompleted, const std::function<void()>& onCompleted) {
    if (isCompleted && onCompleted) onCompleted();
}

// --- inspector --------------------------------------------------------------------

void Advertisements::Inspector() {
    // No error means that the inspector closed normally. The text is copied out before the
    // hand-over, so the main thread does not depend on the error object.
    auto onClosed = [](std::optional<admob::AdInspectorError> error) {
        if (!error) return;
        const std::string message = error->GetMessage();
        onMain([message] { Debug::Log("Inspector Error " + message); });
    };
    admob::MobileAds::OpenAdInspector(onClosed);
}
