#include "game/puzzle/ButtonMobile.h"

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/TypeBuilder.h"
#include "game/puzzle/Room.h"  // GameManager.h needs it complete
#include "game/puzzle/GameManager.h"
#include "game/services/FirebaseAnalyticsManager.h"
#include "game/state/Common.h"

SR_REGISTER(ButtonMobile, engine::Component, "ButtonMobile") {}

namespace {

// Other singletons this file reaches.
const GameManager* gameManager() { return GameManager::Instance(); }
FirebaseAnalyticsManager* firebaseAnalytics() { return FirebaseAnalyticsManager::Existing(); }

}  // namespace

void ButtonMobile::start() {
    engine::Application::setTargetFrameRate(-1);
    engine::Application::setTargetFrameRate(60);
}

void ButtonMobile::update() {
    if (!engine::Application::isAndroid()) return;
    // The held state, so the first frame that sees a short press quits.
    if (!engine::Input::getKey(engine::Key::Home) && !engine::Input::getKey(engine::Key::Menu)) return;
    if (engine::Application::isQuitting()) return;
    if (!Utilities::Common::isBigLevel) {
        // The room started last, also while no level is on screen.
        const GameManager* gm = gameManager();
        if (auto* analytics = firebaseAnalytics(); analytics && gm)
            analytics->LogLevelQuit(gm->CurrentRoomID, 0);
    }
    engine::Application::quit();
}

void ButtonMobile::onApplicationQuit() {
    if (auto* analytics = firebaseAnalytics()) analytics->EndSession();
}
