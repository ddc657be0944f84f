#include "game/ads/UMPManager.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/Debug.h"
#include "game/state/PlayerData.h"

struct UMPManagerFields {
    static void describe(engine::TypeBuilder<UMPManager>& t) {
        t.field("_isDebug", &UMPManager::_isDebug).field("_testDeviceIds", &UMPManager::_testDeviceIds);
    }
};

SR_REGISTER(UMPManager, engine::Component, "UMPManager") {
    UMPManagerFields::describe(t);
    t.method("PauseGame", &UMPManager::PauseGame).method("ResumeGame", &UMPManager::ResumeGame);
}

void UMPManager::awake() {
    TakeOverSingleton::awake();
    if (!gameObject().parent()) engine::dontDestroyOnLoad(&gameObject());
}

void UMPManager::InitUMP(Action callback, Action pauseFunc, Action resumeFunc) {
    _callback = std::move(callback);
    _pauseFunc = std::move(pauseFunc);
    _resumeFunc = std::move(resumeFunc);
    Init();
}

void UMPManager::Init() {
    Debug::Log("[3rdLib]==> UMP consent information update requested <==");
    // The SDK answers asynchronously; without one the answer is "nothing to
    // ask", one frame later, on the main thread.
    engine::Ref<UMPManager> self(this);
    engine::Engine::get().post([self] {
        if (auto* ump = self.get()) ump->OnConsentInfoUpdated(std::nullopt);
    });
}

void UMPManager::OnConsentInfoUpdated(std::optional<std::string> consentError) {
    if (consentError) {
        if (_callback) _callback();
        return;
    }
    PauseGame();
    OnConsentFormDone(std::nullopt);
}

void UMPManager::OnConsentFormDone(std::optional<std::string> formError) {
    ResumeGame();
    if (formError) {
        if (_callback) _callback();
        return;
    }
    const bool canRequestAds = true;
    if (canRequestAds && _callback) _callback();
    PlayerData::SetIsFirstTimeOpenApp(0);
}

void UMPManager::PauseGame() {
    if (_pauseFunc) _pauseFunc();
}

void UMPManager::ResumeGame() {
    if (_resumeFunc) _resumeFunc();
}
