/*
 * Answers the ad SDK's process-wide calls from a scripted plan: start-up, the switch for the
 * thread of ad events, the inspector card, the executor and the background/foreground notifier.
 * Their shared state sits in one AdmobStandIn service owned by the engine. Callbacks are queued
 * through Services::schedule and not made inside the call that asked for them. The `initialised`
 * flag turns true only when the queued completion runs, so a load made straight after Initialize
 * returns may still be answered as not initialised.
 */
#include "sdk/admob/MobileAds.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"

#include "sdk/admob/AdmobStandIn.h"
#include "sdk/common/AdOverlay.h"

namespace sdk::admob {

namespace detail {

// wasPaused is seeded before the hook is added, so an app that starts in the background raises no
// event for it; only a later change does.
AdmobStandIn::AdmobStandIn() {
    auto& engine = engine::Engine::get();
    wasPaused = engine.paused();
    // The engine's background/foreground switch feeds the notifier.
    engine.addPhaseHook(engine::Phase::Platform, [this, &engine] {
        const bool paused = engine.paused();
        // Only a change gets past this test: a pause of 100 frames gives one Background event, and
        // the resume gives one Foreground.
        if (paused == wasPaused) return;
        wasPaused = paused;
        const AppState state = paused ? AppState::Background : AppState::Foreground;
        Services::get().recordAnswer(Sdk::Admob, "AppStateChanged", {},
                                     paused ? "Background" : "Foreground");
        appStateChanged.invoke(state);
    });
}

AdmobStandIn& AdmobStandIn::get() {
    Services::get();  // the shared machinery first: its dispatch runs before our hooks
    return engine::Engine::get().service<AdmobStandIn>();
}

// Puts an outcome into one line of text: an Error with code 3 and message "No fill." becomes
// "error 3 No fill.".
std::string describe(const LoadOutcome& o) {
    switch (o.kind) {
        case LoadOutcome::Kind::Fill: return "fill";
        case LoadOutcome::Kind::Error: return fmt::format("error {} {}", o.code, o.message);
        case LoadOutcome::Kind::NoAd: return "no ad";
        case LoadOutcome::Kind::Throw: return "throw " + o.message;
    }
    return "?";
}

}  // namespace detail

using detail::AdmobStandIn;

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    auto& standIn = AdmobStandIn::get();
    auto& services = Services::get();
    services.record(Sdk::Admob, "MobileAds.Initialize");
    const InitScript init = services.initScript(Sdk::Admob);
    // Under Never the callback is dropped and the flag stays as it was, so loads go on failing
    // unless another Initialize completes.
    if (init.mode == InitScript::Mode::Never) return;
    const std::int64_t delay = init.mode == InitScript::Mode::Delay ? init.delayMs : 0;
    // The completion always comes on a worker thread, whatever the switch says.
    services.schedule(delay, true, [&standIn, &services, onComplete = std::move(onComplete)] {
        // Set before onComplete runs, so a load made inside that callback already passes the
        // initialised check.
        standIn.initialised = true;
        InitializationStatus status;
        status.adapters["com.google.android.gms.ads.MobileAds"] = AdapterStatus{};
        services.recordAnswer(Sdk::Admob, "MobileAds.Initialize:complete");
        if (onComplete) onComplete(status);
    });
}

bool MobileAds::IsInitialized() { return AdmobStandIn::get().initialised.load(); }

void MobileAds::SetRaiseAdEventsOnUnityMainThread(bool onMainThread) {
    AdmobStandIn::get().mainThreadEvents = onMainThread;
    Services::get().record(Sdk::Admob, "MobileAds.SetRaiseAdEventsOnUnityMainThread", {},
                           onMainThread ? "true" : "false");
}

bool MobileAds::RaiseAdEventsOnUnityMainThread() { return AdmobStandIn::get().mainThreadEvents.load(); }

void MobileAds::OpenAdInspector(std::function<void(std::optional<AdInspectorError>)> onClosed) {
    auto& standIn = AdmobStandIn::get();
    auto& services = Services::get();
    services.record(Sdk::Admob, "MobileAds.OpenAdInspector");
    // The two paths differ in what onClosed hears: an error here at once, or nullopt below after
    // the Close tap.
    if (!standIn.initialised) {
        services.schedule(0, false, [&services, onClosed] {
            AdInspectorError e;
            e.code = 0;
            e.message = "Mobile Ads SDK is not initialized.";
            services.recordAnswer(Sdk::Admob, "OpenAdInspector:error", {}, e.message);
            if (onClosed) onClosed(e);
        });
        return;
    }
    services.schedule(0, false, [&services, onClosed] {
        services.overlay().showDialog("Ad Inspector", "Stand-in ad network: every unit answers from the service plan.",
                                      {{"Close", "Close", [&services, onClosed] {
                                            // The overlay has closed the dialog before this action
                                            // runs; queueing again keeps onClosed out of the tap's
                                            // own handler.
                                            services.schedule(0, false, [&services, onClosed] {
                                                services.recordAnswer(Sdk::Admob, "OpenAdInspector:closed");
                                                if (onClosed) onClosed(std::nullopt);
                                            });
                                        }}});
    });
}

void MobileAdsEventExecutor::ExecuteInUpdate(std::function<void()> action) {
    auto& services = Services::get();
    services.record(Sdk::Admob, "MobileAdsEventExecutor.ExecuteInUpdate");
    services.schedule(0, false, std::move(action));
}

Signal<AppState>& AppStateEventNotifier::AppStateChanged() { return AdmobStandIn::get().appStateChanged; }

// Works in dp, where 160 dpi means one pixel per dp. A full-width request on a 1080 px screen at
// 480 dpi gives 1080 * 160 / 480 = 360 dp, and a height of 360 / 6.4 = 56 dp. Widths up to 320 dp
// get 50, and from 576 dp on they get 90.
AdSize AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int widthDp) {
    const float dpi = engine::Screen::dpi() > 0 ? engine::Screen::dpi() : 160.0f;
    if (widthDp == FullWidth || widthDp <= 0) widthDp = int(std::lround(engine::Screen::width() * 160.0f / dpi));
    AdSize s;
    s.Width = widthDp;
    // The adaptive height grows with the width, between a phone's 50 dp and 90 dp.
    s.Height = std::clamp(int(std::lround(widthDp / 6.4)), 50, 90);
    s.AdType = Type::AnchoredAdaptive;
    return s;
}

}  // namespace sdk::admob
