/*
 * Loads and shows app-open, interstitial and rewarded ads through two shared routines, load and
 * show, to which each class adds its type and format. load takes a planned outcome, waits out its
 * latency and hands the callback an ad whose State is already filled in. show moves to the main
 * thread, claims the ad's one showing, and either reports a failure or gives the overlay a request
 * whose callbacks become the ad's events. Those callbacks hold the ad, so it survives a caller
 * that drops it while its card is up.
 */
#include "sdk/admob/FullScreenAds.h"

#include <fmt/format.h>

#include <mutex>

#include "sdk/admob/AdmobStandIn.h"
#include "sdk/common/AdOverlay.h"

namespace sdk::admob {

using detail::AdmobStandIn;

// Written by load before the caller sees the ad; after that only shown and destroyed change, and
// neither goes back to false.
struct FullScreenAd::State {
    mutable std::mutex m;
    std::string unit;
    AdFormat format = AdFormat::Interstitial;
    LoadOutcome loaded;
    bool shown = false;
    bool destroyed = false;
};

FullScreenAd::FullScreenAd() : state_(std::make_shared<State>()) {}
FullScreenAd::~FullScreenAd() = default;

bool FullScreenAd::CanShowAd() const {
    std::lock_guard l(state_->m);
    // loaded.canShow comes from the load's outcome, so an ad can load successfully and still
    // refuse to be shown.
    return !state_->destroyed && !state_->shown && state_->loaded.canShow;
}

void FullScreenAd::Destroy() {
    std::string unit;
    {
        std::lock_guard l(state_->m);
        // Does not touch the overlay. Its effect is that CanShowAd turns false and show's raise
        // drops later events.
        state_->destroyed = true;
        unit = state_->unit;
    }
    Services::get().record(Sdk::Admob, std::string(formatName(state_->format)) + ".Destroy", unit);
}

std::string FullScreenAd::GetAdUnitID() const {
    std::lock_guard l(state_->m);
    return state_->unit;
}

bool FullScreenAd::IsDestroyed() const {
    std::lock_guard l(state_->m);
    return state_->destroyed;
}

namespace {

const char* className(AdFormat f) {
    switch (f) {
        case AdFormat::AppOpen: return "AppOpenAd";
        case AdFormat::Rewarded: return "RewardedAd";
        default: return "InterstitialAd";
    }
}

// Loads any of the three formats: the plan's next outcome, answered after
// its latency on the thread the switch (or the outcome) picks.
template <class Ad>
void load(AdFormat format, const std::string& unit, typename Ad::LoadCallback callback,
          std::function<std::shared_ptr<Ad>()> make, std::function<FullScreenAd::State&(Ad&)> stateOf) {
    auto& standIn = AdmobStandIn::get();
    auto& services = Services::get();
    const std::string name = std::string(className(format)) + ".Load";
    services.record(Sdk::Admob, name, unit);
    if (!standIn.initialised) {
        services.schedule(0, false, [&standIn, &services, name, unit, callback] {
            services.recordAnswer(Sdk::Admob, name + ":failed", unit, detail::notInitialised().message);
            services.deliver(standIn.onWorker(AnswerThread::Sdk), [callback] {
                // The callback may be empty; the answer is still recorded.
                if (callback) callback(nullptr, detail::notInitialised());
            });
        });
        return;
    }
    LoadOutcome o = services.nextLoad(Sdk::Admob, format, unit);
    services.schedule(o.latencyMs, false, [&standIn, &services, name, unit, callback, o, format, make, stateOf] {
        std::shared_ptr<Ad> ad;
        // The callback tells the results apart by both arguments: a fill gives an ad and no error,
        // NoAd gives neither, and other outcomes give a null ad with an error. A null ad alone
        // therefore does not mean that an error is present.
        std::optional<LoadAdError> error;
        if (o.kind == LoadOutcome::Kind::Fill) {
            // Created only when the answer is due. Nobody else holds the ad yet, so its State is
            // filled without taking the lock.
            ad = make();
            auto& st = stateOf(*ad);
            st.unit = unit;
            st.format = format;
            st.loaded = o;
        } else if (o.kind != LoadOutcome::Kind::NoAd) {
            LoadAdError e;
            e.code = o.code;
            e.message = o.message;
            error = e;
        }
        // The suffix follows the same three cases: a rewarded load without an ad is recorded as
        // "RewardedAd.Load:noAd".
        services.recordAnswer(Sdk::Admob, name + (ad ? ":loaded" : error ? ":failed" : ":noAd"), unit, detail::describe(o));
        services.deliver(standIn.onWorker(o.thread), [callback, ad, error] {
            if (callback) callback(ad, error);
        });
    });
}

// Shows any of the three formats as the house-ad card.
void show(const std::shared_ptr<FullScreenAd::State>& state, std::shared_ptr<FullScreenAd> keep,
          std::function<void(Reward)> onReward) {
    auto& standIn = AdmobStandIn::get();
    auto& services = Services::get();
    // Checked before State is touched, so a Show from a worker is judged by the ad's condition
    // when the main thread gets to it.
    if (!engine::Engine::get().isMainThread()) {
        // Shown from a worker's handler: the card goes up from the main thread.
        services.onMain([state, keep, onReward] { show(state, keep, onReward); });
        return;
    }
    std::string unit;
    AdFormat format;
    LoadOutcome loaded;
    bool canShow;
    {
        std::lock_guard l(state->m);
        unit = state->unit;
        format = state->format;
        loaded = state->loaded;
        canShow = !state->destroyed && !state->shown && loaded.canShow;
        // Set even when this call is refused, so an ad gets one attempt. If its Show fails because
        // another ad is up, CanShowAd stays false and a new ad has to be loaded.
        state->shown = true;
    }
    const std::string cls = className(format);
    services.record(Sdk::Admob, cls + ".Show", unit);

    // Each event goes out only while the ad lives; the card keeps it alive.
    auto raise = [&standIn, &services, state, keep, unit, cls](std::string event, AnswerThread thread,
                                                              std::function<void()> fn) {
        {
            // The lock ends before the event is delivered, because a handler may call Destroy,
            // which takes the same mutex.
            std::lock_guard l(state->m);
            if (state->destroyed) return;
        }
        services.recordAnswer(Sdk::Admob, event, unit);
        services.deliver(standIn.onWorker(thread), std::move(fn));
    };
    // Failures go through schedule even with a latency of 0, and then through raise, so a
    // destroyed ad reports nothing when Show is called on it.
    auto fail = [&services, raise, keep](std::int64_t latency, AnswerThread thread, int code, std::string message) {
        services.schedule(latency, false, [raise, keep, thread, code, message] {
            raise("OnAdFullScreenContentFailed", thread, [keep, code, message] {
                AdError e;
                e.code = code;
                e.message = message;
                keep->OnAdFullScreenContentFailed.invoke(e);
            });
        });
    };
    if (!canShow) {
        fail(0, AnswerThread::Sdk, 1, "The ad is not ready to be shown.");
        return;
    }
    // Reached only by an ad that could be shown, so code 3 means that a different ad is up. A
    // second Show of the same ad has already ended above with code 1.
    if (services.overlay().fullScreenBusy()) {
        fail(0, AnswerThread::Sdk, 3, "An ad is already showing.");
        return;
    }
    // Taken after both refusals, so a refused Show uses up no planned show outcome.
    ShowOutcome o = services.nextShow(Sdk::Admob, format, unit);
    if (o.kind == ShowOutcome::Kind::Fail) {
        fail(o.latencyMs, o.thread, o.code, o.message);
        return;
    }
    FullScreenRequest r;
    r.rewarded = format == AdFormat::Rewarded;
    r.outcome = o;
    const AnswerThread t = o.thread;
    // The paid value belongs to the load, not to the show outcome. Opened, impression and paid go
    // out in that order as one delivery, with one record entry and one check for destruction.
    r.onDisplayed = [raise, keep, t, paid = loaded.paid] {
        raise("OnAdFullScreenContentOpened", t, [keep, paid] {
            keep->OnAdFullScreenContentOpened.invoke();
            keep->OnAdImpressionRecorded.invoke();
            if (paid) {
                AdValue v;
                v.Value = paid->micros;
                v.CurrencyCode = paid->currency;
                keep->OnAdPaid.invoke(v);
            }
        });
    };
    r.onClicked = [raise, keep, t] { raise("OnAdClicked", t, [keep] { keep->OnAdClicked.invoke(); }); };
    // Set only when a reward callback was passed; app-open and interstitial ads pass nullptr and
    // leave it empty.
    if (onReward)
        r.onReward = [raise, t, onReward] { raise("OnUserEarnedReward", t, [onReward] { onReward(Reward{}); }); };
    r.onClosed = [raise, keep, t] {
        raise("OnAdFullScreenContentClosed", t, [keep] { keep->OnAdFullScreenContentClosed.invoke(); });
    };
    services.overlay().showFullScreen(std::move(r));
}

}  // namespace

AppOpenAd::AppOpenAd() = default;

void AppOpenAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback callback) {
    load<AppOpenAd>(
        AdFormat::AppOpen, adUnitId, std::move(callback), [] { return std::make_shared<AppOpenAd>(); },
        [](AppOpenAd& a) -> State& { return *a.state_; });
}

// shared_from_this needs an ad owned by a shared_ptr, as those handed out by Load are; on any
// other it throws std::bad_weak_ptr.
void AppOpenAd::Show() { show(state_, shared_from_this(), nullptr); }

InterstitialAd::InterstitialAd() = default;

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback callback) {
    load<InterstitialAd>(
        AdFormat::Interstitial, adUnitId, std::move(callback), [] { return std::make_shared<InterstitialAd>(); },
        [](InterstitialAd& a) -> State& { return *a.state_; });
}

void InterstitialAd::Show() { show(state_, shared_from_this(), nullptr); }

RewardedAd::RewardedAd() = default;

void RewardedAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback callback) {
    load<RewardedAd>(
        AdFormat::Rewarded, adUnitId, std::move(callback), [] { return std::make_shared<RewardedAd>(); },
        [](RewardedAd& a) -> State& { return *a.state_; });
}

void RewardedAd::Show(std::function<void(Reward)> onUserEarnedReward) {
    // A rewarded ad shown without a callback still runs its countdown.
    if (!onUserEarnedReward) onUserEarnedReward = [](Reward) {};
    show(state_, shared_from_this(), std::move(onUserEarnedReward));
}

// Matches what the reward callback receives: type "coins", amount 1, whichever ad was loaded.
Reward RewardedAd::GetRewardItem() const { return Reward{}; }

}  // namespace sdk::admob
