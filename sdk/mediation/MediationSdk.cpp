/*
 * Simulates an ad mediation SDK: calls are recorded, moved to the main thread, matched with
 * scripted load and show outcomes, and answered by events in a later frame. Ad views and
 * full-screen ads keep separate per-unit states in one engine-owned service, together with the
 * game's callbacks. A view reaches the overlay once it is both shown and loaded, in either order,
 * while a full-screen ad is loaded, shown once and loaded again. Initialisation comes first, since
 * creating a view or loading a full-screen ad before it answers with a load failure. The mutex
 * guards the state and is released before events are invoked, because handlers may call back in.
 */
#include "sdk/mediation/MediationSdk.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "sdk/common/AdOverlay.h"
#include "sdk/common/Services.h"

namespace sdk::mediation {

namespace {

constexpr std::pair<AdViewPosition, std::string_view> kPositions[] = {
    {AdViewPosition::TopLeft, "TopLeft"},         {AdViewPosition::TopCenter, "TopCenter"},
    {AdViewPosition::TopRight, "TopRight"},       {AdViewPosition::Centered, "Centered"},
    {AdViewPosition::CenterLeft, "CenterLeft"},   {AdViewPosition::CenterRight, "CenterRight"},
    {AdViewPosition::BottomLeft, "BottomLeft"},   {AdViewPosition::BottomCenter, "BottomCenter"},
    {AdViewPosition::BottomRight, "BottomRight"},
};

// Read in both directions: toString finds the name and errorCodeFromNumber finds the code. A code
// left out of this table turns into Unspecified both ways.
constexpr std::pair<ErrorCode, std::string_view> kCodes[] = {
    {ErrorCode::Unspecified, "Unspecified"},
    {ErrorCode::NoFill, "NoFill"},
    {ErrorCode::AdLoadFailed, "AdLoadFailed"},
    {ErrorCode::AdDisplayFailed, "AdDisplayFailed"},
    {ErrorCode::NetworkError, "NetworkError"},
    {ErrorCode::NetworkTimeout, "NetworkTimeout"},
    {ErrorCode::NoNetwork, "NoNetwork"},
    {ErrorCode::FullscreenAdAlreadyShowing, "FullscreenAdAlreadyShowing"},
    {ErrorCode::FullscreenAdNotReady, "FullscreenAdNotReady"},
    {ErrorCode::FullscreenAdInvalidViewController, "FullscreenAdInvalidViewController"},
    {ErrorCode::DontKeepActivitiesEnabled, "DontKeepActivitiesEnabled"},
    {ErrorCode::InvalidAdUnitId, "InvalidAdUnitId"},
};

// One banner or MREC, keyed by its unit in the views map. Creating the unit again replaces the
// whole record, so extras, colour and visibility start over.
struct ViewState {
    bool mrec = false;
    AdViewPosition position = AdViewPosition::BottomCenter;
    // Chooses between the two placements: true uses xDp and yDp, false uses position. The unused
    // one keeps its old value.
    bool customPlace = false;
    float xDp = 0, yDp = 0;  // from the screen's top-left corner
    // shown is what the caller asked for and loaded is whether an ad is held; the view is drawn
    // only when both are true. impressionDue is set by each fill and cleared by the first drawing
    // after it.
    bool shown = false, loaded = false, loading = false, impressionDue = false;
    LoadOutcome outcome;
    std::map<std::string, std::string> extras;
    Color background{0.16f, 0.5f, 0.9f, 1};
};

// One full-screen unit. It goes from empty to loading to loaded, and a show empties it again;
// loading and loaded are not true together.
struct FullState {
    AdFormat format = AdFormat::Interstitial;
    bool loaded = false, loading = false;
    LoadOutcome outcome;
};

const char* formatLabel(AdFormat f) {
    switch (f) {
        case AdFormat::Banner: return "BANNER";
        case AdFormat::MRec: return "MREC";
        case AdFormat::Rewarded: return "REWARDED";
        case AdFormat::AppOpen: return "APPOPEN";
        default: return "INTER";
    }
}

AdInfo infoFor(const std::string& unit, AdFormat f, const LoadOutcome& o, std::string placement = {}) {
    AdInfo i;
    i.AdUnitIdentifier = unit;
    i.AdFormat = formatLabel(f);
    i.NetworkName = o.network;
    i.NetworkPlacement = unit;
    i.Placement = std::move(placement);
    i.CreativeIdentifier = "stand-in";
    // Micros are millionths: 2500 micros give a revenue of 0.0025. An outcome without a paid part
    // reports -1, which keeps "unknown" apart from a real zero.
    i.Revenue = o.paid ? double(o.paid->micros) / 1e6 : -1;
    return i;
}

// Turns a failed load into the event's error. "No ad" gets the fixed NoFill code and text, other
// failures map the scripted number, and the mediated fields keep the raw number and message in
// both cases.
ErrorInfo errorFor(const LoadOutcome& o) {
    ErrorInfo e;
    if (o.kind == LoadOutcome::Kind::NoAd) {
        e.Code = ErrorCode::NoFill;
        e.Message = "No Fill";
    } else {
        e.Code = errorCodeFromNumber(o.code);
        e.Message = o.message;
    }
    e.MediatedNetworkErrorCode = o.code;
    e.MediatedNetworkErrorMessage = o.message;
    return e;
}

ErrorInfo errorOf(ErrorCode c, std::string message) {
    ErrorInfo e;
    e.Code = c;
    e.Message = std::move(message);
    return e;
}

// The mediation stand-in's state, owned by the running engine. Main thread:
// a call made elsewhere is carried over to the next dispatch.
struct MediationStandIn : engine::EngineService {
    std::mutex m;
    bool initialised = false;
    Callbacks callbacks;
    std::map<std::string, ViewState> views;
    std::map<std::string, FullState> full;

    // The service lives in the engine, so callbacks scheduled for later fetch it again or hold
    // references into it, not copies of the state.
    static MediationStandIn& get() {
        Services::get();
        return engine::Engine::get().service<MediationStandIn>();
    }
};

Services& services() { return Services::get(); }
MediationStandIn& standIn() { return MediationStandIn::get(); }

// Every answer of this SDK goes through here: the dispatch phase of a later
// frame, on the main thread, never inside the call that caused it.
void answer(std::int64_t latencyMs, std::string event, std::string unit, std::string detail, std::function<void()> fn) {
    auto& s = services();
    s.schedule(latencyMs, false, [&s, event = std::move(event), unit = std::move(unit), detail = std::move(detail),
                                  fn = std::move(fn)] {
        // Recorded just before the event fires, so calls made by the handler appear after their
        // cause in the log.
        s.recordAnswer(Sdk::Mediation, event, unit, detail);
        fn();
    });
}

// Runs on the main thread: now, or carried over when called elsewhere.
void onMain(std::function<void()> fn) { services().onMain(std::move(fn)); }

Callbacks::AdViewEvents& viewEvents(bool mrec) {
    auto& c = standIn().callbacks;
    return mrec ? c.MRec : c.Banner;
}

// Returns a reference into the service, and the full-screen lambdas keep it. Handlers added
// between a call and its answer are therefore still heard.
Callbacks::FullScreenEvents& fullEvents(AdFormat f) {
    auto& c = standIn().callbacks;
    if (f == AdFormat::Rewarded) return c.Rewarded;
    if (f == AdFormat::AppOpen) return c.AppOpen;
    return c.Interstitial;
}

// --- ad views -------------------------------------------------------------------------

AdViewRequest placement(const std::string& unit, const ViewState& v) {
    AdViewRequest r;
    // A screen that reports no density is treated as 160 dpi, where one dp is one pixel; this also
    // avoids dividing by zero.
    const float dpi = engine::Screen::dpi() > 0 ? engine::Screen::dpi() : 160.0f;
    const float screenWdp = float(engine::Screen::width()) * 160.0f / dpi;
    engine::Vec2 dp;
    if (v.mrec) {
        dp = {300, 250};
    } else {
        // The width in dp picks the size. 1080 px at 480 dpi is 360 dp, so the banner is 320x50;
        // 1600 px at 320 dpi is 800 dp, so it is 728x90. An adaptive banner takes the full width,
        // 360x50 in the first case.
        const bool tablet = screenWdp >= 728;
        const bool adaptive = v.extras.count("adaptive_banner") && v.extras.at("adaptive_banner") == "true";
        dp = {adaptive ? screenWdp : (tablet ? 728.0f : 320.0f), tablet ? 90.0f : 50.0f};
    }
    r.sizePx = {AdOverlay::dpToPx(dp.x), AdOverlay::dpToPx(dp.y)};
    if (v.customPlace) {
        // Custom offsets count down from the top while the overlay wants the bottom-left corner,
        // so y is flipped and the height taken off. At one pixel per dp on a 1920 px high screen,
        // an MREC at y 100 lands at 1920 - 100 - 250 = 1570.
        r.bottomLeftPx = {AdOverlay::dpToPx(v.xDp), float(engine::Screen::height()) - AdOverlay::dpToPx(v.yDp) - r.sizePx.y};
    } else {
        // The nine positions in declaration order: rows top, centre, bottom.
        static constexpr engine::Vec2 kWhere[] = {{0, 1}, {0.5f, 1}, {1, 1},       {0.5f, 0.5f}, {0, 0.5f},
                                                  {1, 0.5f}, {0, 0}, {0.5f, 0}, {1, 0}};
        // The enum value is the index, so the table has to follow the enum's order, in which
        // Centered comes before CenterLeft. In each pair y is 1 at the top and 0 at the bottom.
        r.bottomLeftPx = AdOverlay::placeInSafeArea(r.sizePx, kWhere[int(v.position)]);
    }
    r.label = fmt::format("Test {} {}x{}", v.mrec ? "MREC" : "banner", int(dp.x), int(dp.y));
    // A banner's background colour shows where the ad leaves the strip bare;
    // a colour with no opacity leaves the stand-in's own.
    if (!v.mrec && v.background.a > 0) r.background = {v.background.r, v.background.g, v.background.b, 1};
    (void)unit;
    return r;
}

// Puts a shown, loaded view on screen; its impression (revenue) once per load.
void present(const std::string& unit) {
    auto& st = standIn();
    AdViewRequest r;
    bool impression = false;
    bool mrec;
    LoadOutcome o;
    {
        // Copies what is needed under the lock and works on the copies afterwards, because the
        // overlay and answer calls run without it.
        std::lock_guard l(st.m);
        auto it = st.views.find(unit);
        if (it == st.views.end() || !it->second.shown || !it->second.loaded) return;
        r = placement(unit, it->second);
        // Reads and clears the flag in one step. Hiding and showing the view again pays nothing
        // more; a new fill sets the flag again.
        impression = std::exchange(it->second.impressionDue, false);
        mrec = it->second.mrec;
        o = it->second.outcome;
    }
    const AdFormat f = mrec ? AdFormat::MRec : AdFormat::Banner;
    // The tap handler carries this load's outcome by value, so a click reports the ad that was on
    // screen even if a newer one has loaded since.
    r.onTap = [unit, mrec, f, o] {
        answer(0, "OnAdClickedEvent", unit, formatLabel(f),
               [unit, mrec, f, o] { viewEvents(mrec).OnAdClickedEvent.invoke(unit, infoFor(unit, f, o)); });
    };
    services().overlay().showView(unit, std::move(r));
    if (impression && o.paid)
        answer(0, "OnAdRevenuePaidEvent", unit, formatLabel(f),
               [unit, mrec, f, o] { viewEvents(mrec).OnAdRevenuePaidEvent.invoke(unit, infoFor(unit, f, o)); });
}

// Starts one load for a known view. A call for an unknown unit, or while a load is running, is
// dropped without an event. Initialisation is checked in createView, not here.
void loadView(const std::string& unit) {
    auto& st = standIn();
    bool mrec;
    {
        std::lock_guard l(st.m);
        auto it = st.views.find(unit);
        if (it == st.views.end() || it->second.loading) return;
        it->second.loading = true;
        mrec = it->second.mrec;
    }
    const AdFormat f = mrec ? AdFormat::MRec : AdFormat::Banner;
    LoadOutcome o = services().nextLoad(Sdk::Mediation, f, unit);
    // Scheduled directly rather than through answer, because the state has to change first and a
    // destroyed view must leave no recorded event.
    services().schedule(o.latencyMs, false, [unit, mrec, f, o] {
        auto& st = standIn();
        {
            std::lock_guard l(st.m);
            auto it = st.views.find(unit);
            if (it == st.views.end()) return;  // destroyed meanwhile
            it->second.loading = false;
            // Only a fill touches the held ad. A failed refresh leaves loaded and outcome alone,
            // so the earlier ad stays up.
            if (o.kind == LoadOutcome::Kind::Fill) {
                it->second.loaded = true;
                it->second.impressionDue = true;
                it->second.outcome = o;
            }
        }
        if (o.kind == LoadOutcome::Kind::Fill) {
            services().recordAnswer(Sdk::Mediation, "OnAdLoadedEvent", unit, formatLabel(f));
            viewEvents(mrec).OnAdLoadedEvent.invoke(unit, infoFor(unit, f, o));
            // Comes after the event, so a handler that hides or destroys the view is respected:
            // present checks the state again.
            present(unit);
        } else {
            services().recordAnswer(Sdk::Mediation, "OnAdLoadFailedEvent", unit, formatLabel(f));
            viewEvents(mrec).OnAdLoadFailedEvent.invoke(unit, errorFor(o));
        }
    });
}

// Replaces any earlier view of this unit and takes its ad off the screen, then starts the first
// load by itself. The new view stays hidden until a show call.
void createView(const std::string& unit, AdViewPosition position, bool mrec) {
    services().record(Sdk::Mediation, mrec ? "CreateMRec" : "CreateBanner", unit, std::string(toString(position)));
    onMain([unit, position, mrec] {
        auto& st = standIn();
        {
            std::lock_guard l(st.m);
            ViewState v;
            v.mrec = mrec;
            v.position = position;
            st.views[unit] = v;
        }
        services().overlay().hideView(unit);
        if (!standIn().initialised) {
            answer(0, "OnAdLoadFailedEvent", unit, "not initialised", [unit, mrec] {
                viewEvents(mrec).OnAdLoadFailedEvent.invoke(unit, errorOf(ErrorCode::Unspecified, "The SDK is not initialized."));
            });
            return;
        }
        loadView(unit);
    });
}

// Shared path for calls that alter an existing view: record, change the state, then bring the
// overlay into line. The change runs with the mutex held, so it may only touch the given state;
// calling anything that locks again would deadlock.
template <class F>
void withView(const char* call, const std::string& unit, std::string detail, F change) {
    services().record(Sdk::Mediation, call, unit, std::move(detail));
    onMain([unit, change] {
        auto& st = standIn();
        bool known;
        {
            std::lock_guard l(st.m);
            auto it = st.views.find(unit);
            known = it != st.views.end();
            if (known) change(it->second);
        }
        if (!known) return;  // a view never created: the call does nothing
        bool shown;
        {
            std::lock_guard l(st.m);
            shown = st.views[unit].shown;
        }
        // A shown view is drawn again so that a new position, colour or extra takes effect. If its
        // ad is not loaded yet, present does nothing and the load's own present draws it later.
        if (shown) present(unit);
        else services().overlay().hideView(unit);
    });
}

// --- full-screen formats ------------------------------------------------------------------

void loadFull(AdFormat f, const char* call, const std::string& unit) {
    services().record(Sdk::Mediation, call, unit);
    onMain([f, unit] {
        auto& st = standIn();
        auto& events = fullEvents(f);
        if (!st.initialised) {
            answer(0, "OnAdLoadFailedEvent", unit, "not initialised", [&events, unit] {
                events.OnAdLoadFailedEvent.invoke(unit, errorOf(ErrorCode::Unspecified, "The SDK is not initialized."));
            });
            return;
        }
        LoadOutcome again;
        bool already = false;
        {
            std::lock_guard l(st.m);
            FullState& fs = st.full[unit];
            fs.format = f;
            if (fs.loading) return;  // one load at a time per unit
            already = fs.loaded;
            again = fs.outcome;
            // A unit that already holds an ad is not marked as loading, since no script step is
            // taken for it and nothing would clear the flag.
            fs.loading = !already;
        }
        if (already) {
            // A unit that holds an ad answers a new load at once with it.
            answer(0, "OnAdLoadedEvent", unit, formatLabel(f),
                   [&events, unit, f, again] { events.OnAdLoadedEvent.invoke(unit, infoFor(unit, f, again)); });
            return;
        }
        // Takes the next scripted result only now, so repeated or early calls do not use up steps
        // of the script.
        LoadOutcome o = services().nextLoad(Sdk::Mediation, f, unit);
        services().schedule(o.latencyMs, false, [&events, unit, f, o] {
            auto& st = standIn();
            {
                std::lock_guard l(st.m);
                FullState& fs = st.full[unit];
                fs.loading = false;
                if (o.kind == LoadOutcome::Kind::Fill) {
                    fs.loaded = true;
                    fs.outcome = o;
                }
            }
            if (o.kind == LoadOutcome::Kind::Fill) {
                services().recordAnswer(Sdk::Mediation, "OnAdLoadedEvent", unit, formatLabel(f));
                events.OnAdLoadedEvent.invoke(unit, infoFor(unit, f, o));
            } else {
                services().recordAnswer(Sdk::Mediation, "OnAdLoadFailedEvent", unit, formatLabel(f));
                events.OnAdLoadFailedEvent.invoke(unit, errorFor(o));
            }
        });
    });
}

// Answers at once on the calling thread, without onMain, because the caller needs the value. A
// unit loaded as an interstitial is not ready as a rewarded ad, and a fill with canShow false is
// not ready even though its loaded event fired.
bool readyFull(AdFormat f, const char* call, const std::string& unit) {
    auto& st = standIn();
    bool ready;
    {
        std::lock_guard l(st.m);
        auto it = st.full.find(unit);
        ready = it != st.full.end() && it->second.format == f && it->second.loaded && it->second.outcome.canShow;
    }
    services().recordQuery(Sdk::Mediation, call, unit, ready);
    return ready;
}

// Shows a held ad or answers with a display failure. The checks run in order: ready, overlay free,
// scripted show result. The reported code thus names the first obstacle.
void showFull(AdFormat f, const char* call, const std::string& unit, const std::string& placement) {
    services().record(Sdk::Mediation, call, unit, placement);
    onMain([f, unit, placement] {
        auto& st = standIn();
        auto& events = fullEvents(f);
        LoadOutcome o;
        bool ready;
        {
            std::lock_guard l(st.m);
            auto it = st.full.find(unit);
            ready = it != st.full.end() && it->second.format == f && it->second.loaded && it->second.outcome.canShow;
            if (ready) {
                o = it->second.outcome;
                // Cleared under the same lock as the check, so a second show of this unit finds it
                // empty and fails as not ready until a new load fills it.
                it->second.loaded = false;  // a show uses the ad up
            }
        }
        // Common exit for the three failures. The outcome passed in still describes the ad; in the
        // not-ready case it is a default one.
        auto displayFailed = [&events, unit, f](std::int64_t latency, ErrorInfo e, LoadOutcome lo) {
            answer(latency, "OnAdDisplayFailedEvent", unit, std::string(toString(e.Code)), [&events, unit, f, e, lo] {
                events.OnAdDisplayFailedEvent.invoke(unit, e, infoFor(unit, f, lo));
            });
        };
        if (!ready) {
            displayFailed(0, errorOf(ErrorCode::FullscreenAdNotReady, "The ad is not ready."), o);
            return;
        }
        auto& overlay = services().overlay();
        if (overlay.fullScreenBusy()) {
            displayFailed(0, errorOf(ErrorCode::FullscreenAdAlreadyShowing, "Another ad is showing."), o);
            return;
        }
        ShowOutcome show = services().nextShow(Sdk::Mediation, f, unit);
        if (show.kind == ShowOutcome::Kind::Fail) {
            ErrorInfo e = errorOf(errorCodeFromNumber(show.code), show.message);
            // A scripted number that matches no known code still has to read as a display failure,
            // so Unspecified is replaced here.
            if (e.Code == ErrorCode::Unspecified) e.Code = ErrorCode::AdDisplayFailed;
            displayFailed(show.latencyMs, e, o);
            return;
        }
        // Built once and copied into the hooks, so the events of one show carry the same unit,
        // placement and revenue.
        const AdInfo info = infoFor(unit, f, o, placement);
        FullScreenRequest r;
        r.rewarded = f == AdFormat::Rewarded;
        r.outcome = show;
        // The card's hooks run in the dispatch phase already; recorded there.
        auto rec = [unit](const char* e) { services().recordAnswer(Sdk::Mediation, e, unit); };
        // Displayed comes first, then revenue, and revenue only when the outcome has a paid part.
        r.onDisplayed = [&events, unit, info, paid = o.paid.has_value(), rec] {
            rec("OnAdDisplayedEvent");
            events.OnAdDisplayedEvent.invoke(unit, info);
            if (paid) {
                rec("OnAdRevenuePaidEvent");
                events.OnAdRevenuePaidEvent.invoke(unit, info);
            }
        };
        r.onClicked = [&events, unit, info, rec] {
            rec("OnAdClickedEvent");
            events.OnAdClickedEvent.invoke(unit, info);
        };
        // Set for rewarded ads alone; for the other formats the hook stays empty.
        if (f == AdFormat::Rewarded)
            r.onReward = [unit, info, rec] {
                rec("OnAdReceivedRewardEvent");
                standIn().callbacks.Rewarded.OnAdReceivedRewardEvent.invoke(unit, Reward{}, info);
            };
        r.onClosed = [&events, unit, info, rec] {
            rec("OnAdHiddenEvent");
            events.OnAdHiddenEvent.invoke(unit, info);
        };
        overlay.showFullScreen(std::move(r));
    });
}

}  // namespace

std::string_view toString(AdViewPosition p) {
    for (auto& [e, n] : kPositions)
        if (e == p) return n;
    return "?";
}

std::string_view toString(ErrorCode c) {
    for (auto& [e, n] : kCodes)
        if (e == c) return n;
    return "Unspecified";
}

ErrorCode errorCodeFromNumber(int n) {
    for (auto& [e, name] : kCodes)
        if (int(e) == n) return e;
    return ErrorCode::Unspecified;
}

// The same object the events are invoked on, so handlers may be added before InitializeSdk is
// called.
Callbacks& Callbacks::get() { return standIn().callbacks; }

void MediationSdk::InitializeSdk() {
    auto& s = services();
    s.record(Sdk::Mediation, "InitializeSdk");
    const InitScript init = s.initScript(Sdk::Mediation);
    // In this mode the SDK stays uninitialised and no event comes, which lets a game's waiting
    // path be exercised.
    if (init.mode == InitScript::Mode::Never) return;
    answer(init.mode == InitScript::Mode::Delay ? init.delayMs : 0, "OnSdkInitializedEvent", {}, {}, [] {
        auto& st = standIn();
        {
            std::lock_guard l(st.m);
            // Set before the event, so a handler can create and load ads straight away.
            st.initialised = true;
        }
        st.callbacks.OnSdkInitializedEvent.invoke(SdkConfiguration{});
    });
}

bool MediationSdk::IsInitialized() {
    auto& st = standIn();
    // The flag is written on the main thread, but this query may come from another one, hence the
    // lock.
    std::lock_guard l(st.m);
    return st.initialised;
}

void MediationSdk::CreateBanner(const std::string& u, AdViewPosition p) { createView(u, p, false); }
void MediationSdk::LoadBanner(const std::string& u) {
    services().record(Sdk::Mediation, "LoadBanner", u);
    onMain([u] { loadView(u); });
}
void MediationSdk::ShowBanner(const std::string& u) {
    withView("ShowBanner", u, {}, [](ViewState& v) { v.shown = true; });
}
void MediationSdk::HideBanner(const std::string& u) {
    withView("HideBanner", u, {}, [](ViewState& v) { v.shown = false; });
}
// Erasing the state is also what cancels a running load: when its result arrives it finds no view
// and reports nothing.
void MediationSdk::DestroyBanner(const std::string& u) {
    services().record(Sdk::Mediation, "DestroyBanner", u);
    onMain([u] {
        {
            auto& st = standIn();
            std::lock_guard l(st.m);
            st.views.erase(u);
        }
        services().overlay().hideView(u);
    });
}
void MediationSdk::SetBannerExtraParameter(const std::string& u, const std::string& key, const std::string& value) {
    withView("SetBannerExtraParameter", u, key + "=" + value, [key, value](ViewState& v) { v.extras[key] = value; });
}
void MediationSdk::SetBannerBackgroundColor(const std::string& u, Color c) {
    withView("SetBannerBackgroundColor", u, fmt::format("{} {} {} {}", c.r, c.g, c.b, c.a),
             [c](ViewState& v) { v.background = c; });
}
void MediationSdk::UpdateBannerPosition(const std::string& u, AdViewPosition p) {
    withView("UpdateBannerPosition", u, std::string(toString(p)), [p](ViewState& v) {
        v.position = p;
        // Without this, coordinates set earlier would keep winning over the named position.
        v.customPlace = false;
    });
}

void MediationSdk::CreateMRec(const std::string& u, AdViewPosition p) { createView(u, p, true); }
void MediationSdk::LoadMRec(const std::string& u) {
    services().record(Sdk::Mediation, "LoadMRec", u);
    onMain([u] { loadView(u); });
}
void MediationSdk::ShowMRec(const std::string& u) {
    withView("ShowMRec", u, {}, [](ViewState& v) { v.shown = true; });
}
void MediationSdk::HideMRec(const std::string& u) {
    withView("HideMRec", u, {}, [](ViewState& v) { v.shown = false; });
}
void MediationSdk::DestroyMRec(const std::string& u) {
    services().record(Sdk::Mediation, "DestroyMRec", u);
    onMain([u] {
        {
            auto& st = standIn();
            std::lock_guard l(st.m);
            st.views.erase(u);
        }
        services().overlay().hideView(u);
    });
}
void MediationSdk::SetMRecExtraParameter(const std::string& u, const std::string& key, const std::string& value) {
    withView("SetMRecExtraParameter", u, key + "=" + value, [key, value](ViewState& v) { v.extras[key] = value; });
}
void MediationSdk::UpdateMRecPosition(const std::string& u, float x, float y) {
    withView("UpdateMRecPosition", u, fmt::format("{} {}", x, y), [x, y](ViewState& v) {
        // x and y are dp from the top-left corner. The named position is kept but ignored until
        // the other overload is called.
        v.customPlace = true;
        v.xDp = x;
        v.yDp = y;
    });
}
void MediationSdk::UpdateMRecPosition(const std::string& u, AdViewPosition p) {
    withView("UpdateMRecPosition", u, std::string(toString(p)), [p](ViewState& v) {
        v.position = p;
        v.customPlace = false;
    });
}

void MediationSdk::LoadInterstitial(const std::string& u) { loadFull(AdFormat::Interstitial, "LoadInterstitial", u); }
bool MediationSdk::IsInterstitialReady(const std::string& u) {
    return readyFull(AdFormat::Interstitial, "IsInterstitialReady", u);
}
// The last string is accepted to fit the signature and is not used; the same holds for the other
// two show calls.
void MediationSdk::ShowInterstitial(const std::string& u, const std::string& placement, const std::string&) {
    showFull(AdFormat::Interstitial, "ShowInterstitial", u, placement);
}
void MediationSdk::LoadRewardedAd(const std::string& u) { loadFull(AdFormat::Rewarded, "LoadRewardedAd", u); }
bool MediationSdk::IsRewardedAdReady(const std::string& u) { return readyFull(AdFormat::Rewarded, "IsRewardedAdReady", u); }
void MediationSdk::ShowRewardedAd(const std::string& u, const std::string& placement, const std::string&) {
    showFull(AdFormat::Rewarded, "ShowRewardedAd", u, placement);
}
void MediationSdk::LoadAppOpenAd(const std::string& u) { loadFull(AdFormat::AppOpen, "LoadAppOpenAd", u); }
bool MediationSdk::IsAppOpenAdReady(const std::string& u) { return readyFull(AdFormat::AppOpen, "IsAppOpenAdReady", u); }
void MediationSdk::ShowAppOpenAd(const std::string& u, const std::string& placement, const std::string&) {
    showFull(AdFormat::AppOpen, "ShowAppOpenAd", u, placement);
}

// Lists the known units in a dialog, such as "Initialised.", then "Banner home: loaded", then
// "INTER level: not ready". Units come in name order within each map. The text is built under the
// lock and the dialog opened after it is released.
void MediationSdk::ShowCreativeDebugger() {
    services().record(Sdk::Mediation, "ShowCreativeDebugger");
    onMain([] {
        std::string body;
        {
            auto& st = standIn();
            std::lock_guard l(st.m);
            body = st.initialised ? "Initialised." : "Not initialised.";
            for (auto& [unit, v] : st.views)
                body += fmt::format("\n{} {}: {}", v.mrec ? "MREC" : "Banner", unit, v.loaded ? "loaded" : "not loaded");
            for (auto& [unit, f] : st.full)
                body += fmt::format("\n{} {}: {}", formatLabel(f.format), unit, f.loaded ? "ready" : "not ready");
        }
        services().overlay().showDialog("Creative Debugger", body, {{"Close", "Close", nullptr}});
    });
}

}  // namespace sdk::mediation
