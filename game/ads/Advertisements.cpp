#include "game/ads/Advertisements.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/Debug.h"
#include "game/framework/KORM3rdLib.h"

SR_REGISTER(Advertisements, engine::Component, "Advertisements") {
    t.method("ShowBannerAd", &Advertisements::ShowBannerAd)
        .method("ShowPopupRate", &Advertisements::ShowPopupRate)
        .method("ShowInterstitialAd", &Advertisements::ShowInterstitialAd)
        .method("ShowInterstitialAdMyworld", &Advertisements::ShowInterstitialAdMyworld)
        .method("ShowRewardedAd", &Advertisements::ShowRewardedAd)
        .method("ShowMRecAd", &Advertisements::ShowMRecAd)
        .method("DestroyMRecAd", &Advertisements::DestroyMRecAd);
}

void Advertisements::awake() {
    Singleton::awake();
    // A second controller (the next scene's copy) has just destroyed its own object.
    if (isRegisteredInstance() && !gameObject().parent()) engine::dontDestroyOnLoad(&gameObject());
}

void Advertisements::start() {
    // The remote configuration is read once per launch, from the controller's first frame.
    if (isRegisteredInstance()) startRoutine(OnWaitLoadRemoteConfig());
}

void Advertisements::logRequest(std::string_view what) { Debug::Log(fmt::format("[Ads] {} requested", what)); }

void Advertisements::InitAdmob() { logRequest("InitAdmob"); }
void Advertisements::ShowAppOpenAd() { logRequest("app-open ad"); }
void Advertisements::ShowBannerAd() { logRequest("banner"); }
void Advertisements::ShowPopupRate() {
    logRequest("rate popup");
    // The game's time stands still while the player rates; the popup starts it again.
    engine::Time::setTimeScale(0);
    auto* root = KORM::KORM3rdLib::Instance();
    if (root) root->ShowPopUpRate(true);
    // A popup that did not come (no root, no popup in the scene) must not leave the game frozen.
    const engine::GameObject* popup = root ? root->_popupRate.get() : nullptr;
    if (!popup || !popup->activeInHierarchy()) {
        Debug::LogWarning("[Ads] the rate popup did not show; the game goes on");
        engine::Time::setTimeScale(1);
    }
}
void Advertisements::ShowInterstitialAd() { logRequest("interstitial"); }
void Advertisements::ShowInterstitialAdMyworld() { logRequest("interstitial myworld"); }
void Advertisements::ShowRewardedAd() { logRequest(fmt::format("rewarded ({})", TYPE_REWARD)); }
void Advertisements::ShowMRecAd(bool show_mrec) { logRequest(show_mrec ? "mrec (forced)" : "mrec"); }
void Advertisements::DestroyMRecAd() { logRequest("mrec removal"); }
