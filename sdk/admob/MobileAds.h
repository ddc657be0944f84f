#pragma once
// The direct ad network stand-in's entry points: initialise, the
// events-on-main-thread switch, the main-thread executor, the ad inspector and
// the app foreground notifier. The formats are in FullScreenAds.h,
// BannerView.h and NativeAd.h.
//
// Threads: Initialize completes on a worker thread. Ad events and load
// callbacks come on the main thread while RaiseAdEventsOnUnityMainThread is
// on, on a worker thread while it is off (the plan can pick either per
// outcome). A load before the first initialise has completed fails with the
// error "Mobile Ads SDK is not initialized.".
#include <functional>
#include <optional>

#include "sdk/admob/AdTypes.h"
#include "sdk/common/Signal.h"

namespace sdk::admob {

class MobileAds {
public:
    // Callable more than once; every call gets its completion (on a worker).
    static void Initialize(std::function<void(const InitializationStatus&)> onComplete);
    static bool IsInitialized();
    // The switch: raise ad events on the main thread (off at start).
    static void SetRaiseAdEventsOnUnityMainThread(bool onMainThread);
    static bool RaiseAdEventsOnUnityMainThread();
    // Opens the ad inspector (drawn as a card); the callback hears an error or none.
    static void OpenAdInspector(std::function<void(std::optional<AdInspectorError>)> onClosed);
};

// The SDK's executor: runs an action on the main thread during its next
// frame update (the dispatch phase of the next frame).
class MobileAdsEventExecutor {
public:
    static void ExecuteInUpdate(std::function<void()> action);
};

// Fed by the engine's background/foreground switch; raised on the main thread.
class AppStateEventNotifier {
public:
    static Signal<AppState>& AppStateChanged();
};

// The error of a load made before initialisation.
inline constexpr int kErrorNotInitialised = 0;
inline constexpr const char* kNotInitialisedMessage = "Mobile Ads SDK is not initialized.";

}  // namespace sdk::admob
