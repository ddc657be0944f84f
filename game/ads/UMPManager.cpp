/*
 * Runs the consent step as a chain: InitUMP stores the hooks and calls Init, the answer to the
 * update leads to OnConsentInfoUpdated, and the answer to the form leads to OnConsentFormDone.
 * Both answers pass through onMain and look the manager up again through a Ref, so an answer is
 * dropped once that Ref yields null.
 */
#include "game/ads/UMPManager.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/Debug.h"
#include "game/state/PlayerData.h"
#include "sdk/consent/Consent.h"

namespace consent = sdk::consent;

struct UMPManagerFields {
    static void describe(engine::TypeBuilder<UMPManager>& t) {
        t.field("_isDebug", &UMPManager::_isDebug).field("_testDeviceIds", &UMPManager::_testDeviceIds);
    }
};

SR_REGISTER(UMPManager, engine::Component, "UMPManager") {
    UMPManagerFields::describe(t);
    t.method("PauseGame", &UMPManager::PauseGame).method("ResumeGame", &UMPManager::ResumeGame);
}

namespace {
// The SDK may answer on another thread; the hooks and the callback belong on the main one.
void onMain(std::function<void()> fn) {
    auto* e = engine::Engine::current();
    // With no current engine there is no queue to post to, so fn runs on the calling thread. On
    // the main thread it runs at once, possibly before the SDK call that led here has returned.
    if (!e || e->isMainThread()) fn();
    else e->post(std::move(fn));
}
}  // namespace

void UMPManager::awake() {
    TakeOverSingleton::awake();
    if (!gameObject().parent()) engine::dontDestroyOnLoad(&gameObject());
}

// The hooks are stored before Init because the update's answer may already use them. A second call
// replaces all three.
void UMPManager::InitUMP(Action callback, Action pauseFunc, Action resumeFunc) {
    _callback = std::move(callback);
    _pauseFunc = std::move(pauseFunc);
    _resumeFunc = std::move(resumeFunc);
    Init();
}

void UMPManager::Init() {
    consent::ConsentRequestParameters request;
    request.TagForUnderAgeOfConsent = false;
    if (_isDebug) {
        consent::ConsentDebugSettings debug;
        debug.DebugGeography = consent::DebugGeography::EEA;
        debug.TestDeviceHashedIds = _testDeviceIds;
        request.ConsentDebugSettings = debug;
    }
    engine::Ref<UMPManager> self(this);
    consent::ConsentInformation::Update(request, [self](std::optional<consent::FormError> error) {
        std::optional<std::string> text;
        if (error) text = error->Message;
        onMain([self, text] {
            if (auto* ump = self.get()) ump->OnConsentInfoUpdated(text);
        });
    });
}

void UMPManager::OnConsentInfoUpdated(std::optional<std::string> consentError) {
    // An error still lets the game's ads start; nothing is retried.
    if (consentError) {
        if (_callback) _callback();
        return;
    }
    // Pausing comes before the SDK decides whether a form is required; OnConsentFormDone resumes
    // first thing, on error too, so the two calls pair up.
    PauseGame();
    engine::Ref<UMPManager> self(this);
    consent::ConsentForm::LoadAndShowConsentFormIfRequired([self](std::optional<consent::FormError> error) {
        std::optional<std::string> text;
        if (error) text = error->Message;
        onMain([self, text] {
            if (auto* ump = self.get()) ump->OnConsentFormDone(text);
        });
    });
}

void UMPManager::OnConsentFormDone(std::optional<std::string> formError) {
    ResumeGame();
    if (formError) {
        // The first-launch flag stays: the consent step has not been through.
        if (_callback) _callback();
        return;
    }
    // When ads may not be requested nothing reports back.
    if (consent::ConsentInformation::CanRequestAds() && _callback) _callback();
    // Reached even when ads may not be requested. The callback has run by now, so it still saw the
    // old flag.
    PlayerData::SetIsFirstTimeOpenApp(0);
}

void UMPManager::PauseGame() {
    if (_pauseFunc) _pauseFunc();
}

void UMPManager::ResumeGame() {
    if (_resumeFunc) _resumeFunc();
}
