// The ad controller as an object: its single instance, its scene fields, the
// five capping countdowns of every frame, the rate-us request and the
// inspector. The formats and requests live in the Advertisements_*.cpp files.
#include "game/ads/Advertisements.h"

#include <fmt/format.h>

#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "game/ads/AdManager.h"
#include "game/framework/Debug.h"
#include "game/framework/KORM3rdLib.h"
#include "game/state/Common.h"
#include "sdk/admob/MobileAds.h"

using Utilities::Common;

struct AdvertisementsFields {
    static void describe(engine::TypeBuilder<Advertisements>& t) {
        t.field("adUnitAppOpen", &Advertisements::adUnitAppOpen)
            .field("adUnitBannerCollapse", &Advertisements::adUnitBannerCollapse)
            .field("rewardedAdUnitId", &Advertisements::rewardedAdUnitId)
            .field("interstitialAdUnitId", &Advertisements::interstitialAdUnitId)
            .field("adUnitNativeAd", &Advertisements::adUnitNativeAd)
            .field("can_show_reward", &Advertisements::can_show_reward)
            .field("can_show_inters", &Advertisements::can_show_inters)
            .field("can_show_inters_myworld", &Advertisements::can_show_inters_myworld)
            .field("can_show_MRec", &Advertisements::can_show_MRec)
            .field("maxRequestNative", &Advertisements::maxRequestNative);
    }
};

SR_REGISTER(Advertisements, engine::Component, "Advertisements") {
    AdvertisementsFields::describe(t);
    t.method("ShowBannerAd", &Advertisements::ShowBannerAd)
        .method("HideBannerAd", &Advertisements::HideBannerAd)
        .method("DestroyBannerAd", &Advertisements::DestroyBannerAd)
        .method("ShowPopupRate", &Advertisements::ShowPopupRate)
        .method("ShowInterstitialAd", &Advertisements::ShowInterstitialAdFromScene)
        .method("ShowInterstitialAdMyworld", &Advertisements::ShowInterstitialAdMyworldFromScene)
        .method("ShowRewardedAd", &Advertisements::ShowRewardedAd)
        .method("ShowMRecAd", &Advertisements::ShowMRecAd)
        .method("DestroyMRecAd", &Advertisements::DestroyMRecAd)
        .method("Inspector", &Advertisements::Inspector)
        .method("ManuallyLoadBannerAdaptive", &Advertisements::ManuallyLoadBannerAdaptive)
        .method("RequestRewardedAd", &Advertisements::RequestRewardedAd)
        .method("CallRequestNextNative", &Advertisements::CallRequestNextNative);
}

namespace {
// Other singletons this file reaches. Without a mediation manager the
// app-open countdown has nothing to reopen.
bool mediationCanShowAOA() {
    auto* mediation = KORM::AdManager::Existing();
    return !mediation || mediation->canShowAOA;
}
void setMediationCanShowAOA(bool on) {
    if (auto* mediation = KORM::AdManager::Existing()) mediation->canShowAOA = on;
}
KORM::KORM3rdLib* frameworkRoot() { return KORM::KORM3rdLib::Instance(); }
}  // namespace

Advertisements::Advertisements() = default;
Advertisements::~Advertisements() = default;

Advertisements* Advertisements::Instance() {
    if (auto* registered = Existing()) return registered;
    // Found before its own creation step: that step registers it.
    return engine::findObjectOfType<Advertisements>();
}

void Advertisements::awake() {
    Singleton::awake();
    // A second controller (the next scene's copy) has just destroyed its own object.
    if (!isRegisteredInstance()) return;
    if (!gameObject().parent()) engine::dontDestroyOnLoad(&gameObject());
    // Before anything can start the SDK: every ad event is then raised on the main thread.
    sdk::admob::MobileAds::SetRaiseAdEventsOnUnityMainThread(true);
}

void Advertisements::start() {
    // The remote configuration is read once per launch, from the controller's first frame.
    if (isRegisteredInstance()) startRoutine(OnWaitLoadRemoteConfig());
}

Advertisements::DateTime Advertisements::now() const {
    auto* e = engine::Engine::current();
    return e ? e->wallClock().utcNow() : std::chrono::system_clock::now();
}

double Advertisements::SecondsSinceLastTimeShowAOA() const {
    // The smallest date-time would overflow the subtraction.
    if (lastTimeShowAOA == DateTime::min()) return std::numeric_limits<double>::max();
    return std::chrono::duration<double>(now() - lastTimeShowAOA).count();
}

namespace {
// A countdown fires when its counter, after the step, reaches its whole-second limit.
bool countDown(float& counter, float step, int limit) {
    counter += step;
    if (counter < static_cast<float>(limit)) return false;
    counter = 0;
    return true;
}
}  // namespace

void Advertisements::update() {
    if (!isRegisteredInstance()) return;
    // Scaled: nothing counts while the game stands at time scale 0.
    const float step = engine::Time::deltaTime();
    if (start_countdown_app_open && !mediationCanShowAOA()) {
        if (countDown(count_app_open, step, Common::open_ad_capping_time)) {
            setMediationCanShowAOA(true);
            start_countdown_app_open = false;
        }
    }
    if (!can_show_reward && start_countdown_show_reward &&
        countDown(count_time_countdown_reward, step, config_time_countdown_show_reward))
        can_show_reward = true;
    if (!can_show_inters && start_countdown_show_inters &&
        countDown(count_time_countdown_inters, step, Common::ads_inter_duration))
        can_show_inters = true;
    if (!can_show_inters_myworld && start_countdown_show_inters_myworld &&
        countDown(count_time_countdown_inters_myworld, step, config_time_countdown_show_inters_myworld))
        can_show_inters_myworld = true;
    if (!can_show_MRec && countDown(count_time_countdown_MRec, step, Common::MRec_ad_interval)) can_show_MRec = true;
}

void Advertisements::StartCountAppOpen() {
    count_app_open = 0;
    start_countdown_app_open = true;
    setMediationCanShowAOA(false);
}

void Advertisements::traceRequest(std::string_view what) { Debug::LogCheck(fmt::format("[Ads] {} requested", what)); }

void Advertisements::ShowPopupRate() {
    traceRequest("rate popup");
    // The game's time stands still while the player rates; the popup starts it again.
    engine::Time::setTimeScale(0);
    auto* root = frameworkRoot();
    if (root) root->ShowPopUpRate(true);
    // A popup that did not come (no root, no popup in the scene) must not leave the game frozen.
    const engine::GameObject* popup = root ? root->_popupRate.get() : nullptr;
    if (!popup || !popup->activeInHierarchy()) {
        Debug::LogWarning("[Ads] the rate popup did not show; the game goes on");
        engine::Time::setTimeScale(1);
    }
}
