#include "game/screens/LoadingScene.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdManager.h"
#include "game/ads/Advertisements.h"
#include "game/ads/UMPManager.h"
#include "game/framework/Debug.h"
#include "game/screens/ProgressBar.h"
#include "game/state/Common.h"
#include "game/state/ObjectsTag.h"
#include "game/state/PlayerData.h"
#include "game/state/Saturating.h"

using Utilities::Common;

SR_REGISTER(LoadingScene, engine::Component, "LoadingScene") {
    t.field("progressText", &LoadingScene::progressText)
        .field("loadingProgressBar", &LoadingScene::loadingProgressBar)
        .field("indicator", &LoadingScene::indicator)
        .field("backgroundImage", &LoadingScene::backgroundImage)
        .field("bgCanvas", &LoadingScene::bgCanvas)
        .field("limitLoadingTime", &LoadingScene::limitLoadingTime);
}

namespace {

constexpr const char* kAppOpenKey = "appOpen";

const char* boolText(bool b) { return b ? "True" : "False"; }

// The two ad paths as the launch sees them. Every request goes to the ad
// managers of the running scene; without one it is a no-op, never a crash.
void startMediationPath() {
    if (auto* mediation = KORM::AdManager::Instance()) mediation->Init(nullptr);
}
void startDirectPath() {
    if (auto* ads = Advertisements::Instance()) ads->InitAdmob();
}
bool directOpenAdReady() {
    auto* ads = Advertisements::Existing();
    return ads && ads->IsAppOpenAdAvailable();
}
void showDirectOpenAd() {
    if (auto* ads = Advertisements::Existing()) ads->ShowAppOpenAd();
}
// The first app-open unit of the mediation manager, as a launch ad without a callback.
bool mediationOpenAdReady() {
    auto* mediation = KORM::AdManager::Existing();
    return mediation && mediation->AdsOpenIsLoaded(0);
}
void showMediationOpenAd() {
    if (auto* mediation = KORM::AdManager::Existing()) mediation->ShowAdOpen(0, true, nullptr);
}
// The consent manager of the running scene, if it has one.
UMPManager* umpManager() { return UMPManager::Existing(); }

}  // namespace

void LoadingScene::start() {
    engine::Application::setSleepTimeout(-1);
    Common::IsInside = false;
    if (auto* label = progressText.get()) label->setText("1%");
    const int firstTime = PlayerData::IsFirstTimeOpenApp();
    Debug::LogCheck(fmt::format("log check PlayerData.IsFirstTimeOpenApp {}", firstTime));
    if (firstTime == 1) {
        // The consent answer may come after this scene is gone: then nothing starts.
        engine::Ref<LoadingScene> self(this);
        auto onConsent = [self] {
            auto* scene = self.get();
            if (!scene) return;
            scene->startAdRoutines();
            Debug::LogCheck("log check call aoa first time");
        };
        // The consent form must never leave the game paused.
        auto keepRunning = [] { engine::Time::setTimeScale(1); };
        if (auto* ump = umpManager()) {
            ump->InitUMP(onConsent, keepRunning, keepRunning);
        } else {
            // No consent manager in the scene: carry on as after a failed consent update.
            Debug::LogWarning("LoadingScene: no consent manager; the ads start without the consent step");
            onConsent();
        }
        PlayerData::SetIsFirstTimeOpenApp(0);
    } else {
        startAdRoutines();
        Debug::LogCheck("log check call aoa not first time");
    }
    sizeBackground();
    startRoutine(LoadAsyncScene());
}

void LoadingScene::startAdRoutines() {
    startRoutine(OnWaitInitAds());
    // The handle is kept because LoadAsyncScene uses it to stop this routine at hand-over.
    onWaitAOALoadGameplayCoroutine = startRoutine(OnWaitAOALoadGameplay());
}

// Picks a size that covers the canvas whatever its shape. At 1080 x 2400 the height is above 1920
// (16:9), giving 2160 x 2400; at 1080 x 1800 it gives 1080 x 2160. Does nothing if either
// reference is unset.
void LoadingScene::sizeBackground() {
    auto* canvas = bgCanvas.get();
    auto* background = backgroundImage.get();
    if (!canvas || !background) return;
    const engine::Rect r = canvas->rect();
    const float w = r.width, h = r.height;
    background->transform().setSizeDelta(h >= w * 16.0f / 9.0f ? engine::Vec2{2 * w, h} : engine::Vec2{w, 2 * w});
}

void LoadingScene::showProgress(float fill) {
    if (auto* bar = loadingProgressBar.get()) bar->setFillAmount(fill);
    if (auto* label = progressText.get()) label->setText(ProgressBar::label(fill));
    if (auto* marker = indicator.get()) {
        engine::Vec2 p = marker->anchoredPosition();
        p.x = ProgressBar::markerX(fill, kBarWidth);
        marker->setAnchoredPosition(p);
    }
}

engine::Routine LoadingScene::OnWaitInitAds() {
    // This id having a value is the sign that the remote configuration has been read; until then
    // neither ad path starts.
    auto remoteRead = [] { return Common::ads_aoa_id_admob.has_value(); };
    co_await engine::wait::until(remoteRead);
    startMediationPath();
    startDirectPath();
    Debug::LogCheck("log check init done");
}

engine::Routine LoadingScene::OnWaitAOALoadGameplay() {
    appOpen = engine::prefs().getInt(kAppOpenKey, 0);
    co_await engine::wait::realtime(11);
    co_await engine::wait::endOfFrame();
    // The settings in force now: compiled-in until the remote read has succeeded.
    Debug::LogCheck("log check show AOA");
    Debug::LogCheck(fmt::format("log check {}", boolText(appOpen > Common::ads_aoa_open_count)));
    Debug::LogCheck(fmt::format("log check ads_aoa_type {}", Common::ads_aoa_type));
    if (appOpen < Common::ads_aoa_open_count || !Common::ads_aoa_show) {
        engine::prefs().setInt(kAppOpenKey, Utilities::saturatingAdd(appOpen, 1));
        co_return;
    }
    if (Common::ads_aoa_type == 1) {
        Debug::LogCheck("log check vao show AOA admob");
        Debug::LogCheck(fmt::format("log check {}", boolText(directOpenAdReady())));
        auto ready = [] { return directOpenAdReady(); };
        co_await engine::wait::until(ready);
        Debug::LogCheck(fmt::format("log check vao den day + {}", Common::open_ad_on_off));
        if (directOpenAdReady() && Common::open_ad_on_off == 0) showDirectOpenAd();
    } else if (Common::open_ad_type == 1) {
        // 1 is the mediation path, the value the app-open operation shows for
        // (2 would wait for a mediation ad that operation never shows).
        Debug::LogCheck("log check vao show AOA MAX");
        auto ready = [] { return mediationOpenAdReady(); };
        co_await engine::wait::until(ready);
        if (mediationOpenAdReady() && Common::open_ad_on_off == 0) showMediationOpenAd();
    } else {
        Debug::LogCheck("log check vao show AOA defauft admob");
        auto ready = [] { return directOpenAdReady(); };
        co_await engine::wait::until(ready);
        if (directOpenAdReady() && Common::open_ad_on_off == 0) showDirectOpenAd();
    }
    co_await engine::wait::realtime(1);
    onWaitAOALoadGameplayCoroutine = {};
    engine::prefs().setInt(kAppOpenKey, Utilities::saturatingAdd(appOpen, 1));
}

engine::Routine LoadingScene::LoadAsyncScene() {
    asyncOperation = engine::SceneManager::loadSceneAsync(ObjectsTag::GAMEPLAY);
    // Without this the gameplay scene could take over as soon as it had loaded, before the bar was
    // full.
    asyncOperation->allowSceneActivation = false;
    currentLoadingTime = 0;
    // The bar follows elapsed time, not the real state of the load: 3 of 15 seconds shows 0.2. The
    // last frame usually overshoots the limit, and the clamp holds the fill at 1.
    while (currentLoadingTime < limitLoadingTime) {
        currentLoadingTime += engine::Time::deltaTime();
        loadingProgress = std::clamp(currentLoadingTime / limitLoadingTime, 0.0f, 1.0f);
        showProgress(loadingProgress);
        co_yield nullptr;
    }
    // Hand-over: a launch whose app-open routine has not counted it stays uncounted.
    if (onWaitAOALoadGameplayCoroutine) stopRoutine(onWaitAOALoadGameplayCoroutine);
    asyncOperation->allowSceneActivation = true;
}
