/*
 * Registers the native ads component, with no fields or methods exposed, and answers both
 * placement requests with a log line alone.
 */
#include "game/ads/NativeAdsManager.h"

#include <fmt/format.h>

#include "engine/core/TypeBuilder.h"
#include "game/framework/Debug.h"

SR_REGISTER(NativeAdsManager, engine::Component, "NativeAdsManager") {}

void NativeAdsManager::NativeLevel() { Debug::Log("[Native] level placements requested"); }

void NativeAdsManager::SetUpNativeAdsWhenCompleteRoom(bool show) {
    Debug::Log(fmt::format("[Native] in-level placements {}", show ? "shown" : "hidden"));
}
