/*
 * Registers the ad manager with the engine, names banner positions, logs banner and start-up
 * requests, and ties the analytics session to the application's pause state. Nothing here waits:
 * each call finishes its work before returning.
 */
#include "game/ads/AdManager.h"
#include "game/services/FirebaseAnalyticsManager.h"

#include "engine/core/Application.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/Debug.h"

namespace KORM {

SR_REGISTER(AdManager, engine::Component, "KORM.AdManager") {
    t.field("_bannerPosition", &AdManager::_bannerPosition).method("ShowBanner", &AdManager::ShowBanner);
}

std::string_view toString(BannerPosition position) {
    switch (position) {
        case BannerPosition::TopLeft: return "TopLeft";
        case BannerPosition::TopCenter: return "TopCenter";
        case BannerPosition::TopRight: return "TopRight";
        case BannerPosition::Centered: return "Centered";
        case BannerPosition::CenterLeft: return "CenterLeft";
        case BannerPosition::CenterRight: return "CenterRight";
        case BannerPosition::BottomLeft: return "BottomLeft";
        case BannerPosition::BottomCenter: return "BottomCenter";
        case BannerPosition::BottomRight: return "BottomRight";
    }
    // Reached only by a value outside the enumerators, for instance one cast from an integer; the
    // caller then gets empty text.
    return "";
}

bool AdManager::CheckInternetConnection() const { return engine::Application::internetReachable(); }

void AdManager::ShowBanner() { Debug::Log("[3rdLib]==> ShowBanner requested <=="); }

void AdManager::Init(std::function<void()> onInitDone) {
    Debug::Log("[3rdLib]==> AdManager Init requested <==");
    // Runs inside Init, so whatever the callback uses must be ready before Init is called. An
    // empty callback is accepted.
    if (onInitDone) onInitDone();
}

}  // namespace KORM

namespace KORM {
void AdManager::onApplicationPause(bool paused) {
    auto* analytics = FirebaseAnalyticsManager::Instance();
    // Without an analytics instance the pause or resume goes unrecorded.
    if (!analytics) return;
    if (paused) analytics->EndSession();
    else analytics->StartNewSession("background");
}
}  // namespace KORM
