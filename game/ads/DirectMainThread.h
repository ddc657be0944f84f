#pragma once
// The direct network's answers belong on the main thread. The controller
// asks the SDK to raise its events there; an answer that still comes on
// another thread is handed over through the SDK's own executor.
#include <functional>
#include <utility>

#include "engine/core/Engine.h"
#include "sdk/admob/MobileAds.h"

namespace direct_ads {

// Runs fn at once on the main thread, else during the SDK's next frame update.
inline void onMain(std::function<void()> fn) {
    auto* e = engine::Engine::current();
    if (e && e->isMainThread()) fn();
    else sdk::admob::MobileAdsEventExecutor::ExecuteInUpdate(std::move(fn));
}

}  // namespace direct_ads
