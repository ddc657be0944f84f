/*
 * Plays out a banner's life: LoadAd takes a planned outcome from Services, and once its latency
 * has passed the answer updates the shared State, raises the loaded or failed event and puts the
 * view on the overlay. Show and Hide flip a flag in State and pass the drawing to the main thread,
 * so they may come before, during or after a load. A mutex guards State because handlers can run
 * on a worker, and it is released before events or overlay calls go out. Destroy is final: nothing
 * clears its flag, and loads, drawing and later events stop on it.
 */
#include "sdk/admob/BannerView.h"

#include <fmt/format.h>

#include <mutex>
#include <utility>

#include "engine/core/Screen.h"
#include "sdk/admob/AdmobStandIn.h"
#include "sdk/common/AdOverlay.h"

namespace sdk::admob {

using detail::AdmobStandIn;

// Held by shared_ptr so that a queued load or show can still read it. The mutex is not recursive:
// code holding it must not call the view's getters, which lock it too.
struct BannerView::State {
    std::mutex m;
    std::string unit;
    AdSize size;
    AdPosition position = AdPosition::Bottom;
    LoadOutcome loaded;
    bool isLoaded = false;
    bool hidden = false;
    bool destroyed = false;
    bool impressionDue = false;  // loaded since it was last seen
    // Weak, since the view owns this State and a strong pointer back would keep both alive for
    // ever.
    std::weak_ptr<BannerView> self;
};

namespace {

// The view's pixel rectangle: its size in dp at this screen's density,
// placed inside the safe area.
AdViewRequest placement(const std::string& unit, AdSize size, AdPosition position) {
    AdViewRequest r;
    r.sizePx = {AdOverlay::dpToPx(float(size.Width)), AdOverlay::dpToPx(float(size.Height))};
    // Fractions of the free space: x runs from 0 at the left to 1 at the right, y from 0 at the
    // bottom to 1 at the top. TopRight is therefore {1, 1} and Bottom is {0.5, 0}.
    engine::Vec2 where{0.5f, 0};
    switch (position) {
        case AdPosition::Top: where = {0.5f, 1}; break;
        case AdPosition::Bottom: where = {0.5f, 0}; break;
        case AdPosition::TopLeft: where = {0, 1}; break;
        case AdPosition::TopRight: where = {1, 1}; break;
        case AdPosition::BottomLeft: where = {0, 0}; break;
        case AdPosition::BottomRight: where = {1, 0}; break;
        case AdPosition::Center: where = {0.5f, 0.5f}; break;
    }
    r.bottomLeftPx = AdOverlay::placeInSafeArea(r.sizePx, where);
    // The label gives the size in dp, not pixels, so AdSize::Banner() reads "Test banner 320x50"
    // at every density.
    r.label = fmt::format("Test banner {}x{}", size.Width, size.Height);
    (void)unit;
    return r;
}

}  // namespace

BannerView::BannerView(const std::string& adUnitId, AdSize size, AdPosition position)
    : state_(std::make_shared<State>()) {
    state_->unit = adUnitId;
    state_->size = size;
    state_->position = position;
}

std::shared_ptr<BannerView> BannerView::Create(const std::string& adUnitId, AdSize size, AdPosition position) {
    std::shared_ptr<BannerView> view(new BannerView(adUnitId, size, position));
    // Can only be set here, once a shared_ptr owns the view. LoadAd and Show reach the view
    // through it.
    view->state_->self = view;
    Services::get().record(Sdk::Admob, "BannerView.Create", adUnitId,
                           fmt::format("{}x{} dp at {}", size.Width, size.Height, int(position)));
    return view;
}

BannerView::~BannerView() {
    // The view goes with its last owner (the SDK's view would leak on screen).
    bool wasDestroyed;
    {
        std::lock_guard l(state_->m);
        wasDestroyed = state_->destroyed;
        state_->destroyed = true;
    }
    // After Destroy the hide has already been requested, so it is not repeated. The last owner may
    // let go on any thread, or after the engine has gone, hence the checks before the overlay is
    // touched.
    if (!wasDestroyed) {
        if (auto* engine = engine::Engine::current(); engine && engine->isMainThread())
            if (auto* s = engine->findService<Services>()) s->overlay().hideView(state_->unit);
    }
}

namespace {

// Puts a loaded, unhidden view on screen and raises its impression once per load.
void present(const std::shared_ptr<BannerView::State>& st, const std::shared_ptr<BannerView>& view) {
    auto& services = Services::get();
    auto& standIn = AdmobStandIn::get();
    bool impression = false;
    AdViewRequest r;
    std::string unit;
    std::optional<PaidValue> paid;
    AnswerThread thread;
    {
        std::lock_guard l(st->m);
        // Makes calls at any time harmless: Show before a load has filled draws nothing, and a
        // load that fills while hidden waits for the next Show.
        if (st->destroyed || st->hidden || !st->isLoaded) return;
        r = placement(st->unit, st->size, st->position);
        unit = st->unit;
        // Taken and cleared in one step, so Hide followed by Show raises no second impression. A
        // load that filled while hidden keeps its impression until Show, and each new fill sets it
        // again.
        impression = std::exchange(st->impressionDue, false);
        // Copied under the lock so that the events queued below report this load's value and
        // thread, even if another LoadAd replaces them first.
        paid = st->loaded.paid;
        thread = st->loaded.thread;
    }
    std::weak_ptr<BannerView> weak = view;
    // The overlay stores this handler, so it holds the view weakly; a strong pointer would stop
    // the view from going with its last owner.
    r.onTap = [weak, &services, &standIn, unit, thread] {
        // A tap opens the advertiser's page over the app, then returns.
        services.schedule(0, false, [weak, &services, &standIn, unit, thread] {
            auto v = weak.lock();
            if (!v || v->IsDestroyed()) return;
            services.recordAnswer(Sdk::Admob, "BannerView.OnAdClicked", unit);
            services.deliver(standIn.onWorker(thread), [v] {
                v->OnAdClicked.invoke();
                v->OnAdFullScreenContentOpened.invoke();
            });
        });
        // Looks the view up again, because it may be destroyed or released in the 1000 ms after
        // the tap. In that case no close event follows the open one.
        services.schedule(1000, false, [weak, &services, &standIn, unit, thread] {
            auto v = weak.lock();
            if (!v || v->IsDestroyed()) return;
            services.recordAnswer(Sdk::Admob, "BannerView.OnAdFullScreenContentClosed", unit);
            services.deliver(standIn.onWorker(thread), [v] { v->OnAdFullScreenContentClosed.invoke(); });
        });
    };
    services.overlay().showView(unit, std::move(r));
    if (!impression) return;
    services.schedule(0, false, [weak, &services, &standIn, unit, thread, paid] {
        auto v = weak.lock();
        if (!v || v->IsDestroyed()) return;
        services.recordAnswer(Sdk::Admob, "BannerView.OnAdImpressionRecorded", unit);
        services.deliver(standIn.onWorker(thread), [v, paid] {
            v->OnAdImpressionRecorded.invoke();
            // Only outcomes that carry a value raise OnAdPaid. The value is in millionths: micros
            // of 1500000 with currency "USD" means 1.50 dollars.
            if (paid) {
                AdValue value;
                value.Value = paid->micros;
                value.CurrencyCode = paid->currency;
                v->OnAdPaid.invoke(value);
            }
        });
    });
}

}  // namespace

void BannerView::LoadAd(const AdRequest&) {
    auto& standIn = AdmobStandIn::get();
    auto& services = Services::get();
    const std::string unit = GetAdUnitID();
    services.record(Sdk::Admob, "BannerView.LoadAd", unit);
    if (IsDestroyed()) return;
    std::weak_ptr<BannerView> weak = state_->self;
    auto st = state_;
    // Fails without calling nextLoad, so a load made too early uses up no planned outcome.
    if (!standIn.initialised) {
        services.schedule(0, false, [weak, &services, &standIn, unit] {
            auto v = weak.lock();
            if (!v || v->IsDestroyed()) return;
            services.recordAnswer(Sdk::Admob, "BannerView.OnBannerAdLoadFailed", unit, detail::notInitialised().message);
            services.deliver(standIn.onWorker(AnswerThread::Sdk),
                             [v] { v->OnBannerAdLoadFailed.invoke(detail::notInitialised()); });
        });
        return;
    }
    // Taken at the call rather than when the answer is due, so outcomes go to loads in the order
    // they were requested, whatever their latencies.
    LoadOutcome o = services.nextLoad(Sdk::Admob, AdFormat::Banner, unit);
    services.schedule(o.latencyMs, false, [weak, st, &services, &standIn, unit, o] {
        auto v = weak.lock();
        if (!v || v->IsDestroyed()) return;
        if (o.kind == LoadOutcome::Kind::Fill) {
            {
                // Only a fill changes State. When a reload fails, the earlier ad stays loaded and
                // on screen.
                std::lock_guard l(st->m);
                st->isLoaded = true;
                st->loaded = o;
                st->impressionDue = true;
            }
            services.recordAnswer(Sdk::Admob, "BannerView.OnBannerAdLoaded", unit);
            services.deliver(standIn.onWorker(o.thread), [v] { v->OnBannerAdLoaded.invoke(); });
            present(st, v);
            return;
        }
        LoadAdError e;
        // NoAd is reported as code 3 with "No fill.", whatever code and message the outcome holds;
        // other failures pass theirs through.
        e.code = o.kind == LoadOutcome::Kind::NoAd ? 3 : o.code;
        e.message = o.kind == LoadOutcome::Kind::NoAd ? "No fill." : o.message;
        services.recordAnswer(Sdk::Admob, "BannerView.OnBannerAdLoadFailed", unit, detail::describe(o));
        services.deliver(standIn.onWorker(o.thread), [v, e] { v->OnBannerAdLoadFailed.invoke(e); });
    });
}

void BannerView::Show() {
    Services::get().record(Sdk::Admob, "BannerView.Show", GetAdUnitID());
    {
        std::lock_guard l(state_->m);
        state_->hidden = false;
    }
    // The captured strong pointer keeps the view alive until present has run on the main thread.
    if (auto self = state_->self.lock())
        Services::get().onMain([st = state_, self] { present(st, self); });
}

void BannerView::Hide() {
    Services::get().record(Sdk::Admob, "BannerView.Hide", GetAdUnitID());
    {
        std::lock_guard l(state_->m);
        state_->hidden = true;
    }
    Services::get().onMain([unit = GetAdUnitID()] { Services::get().overlay().hideView(unit); });
}

void BannerView::Destroy() {
    Services::get().record(Sdk::Admob, "BannerView.Destroy", GetAdUnitID());
    {
        std::lock_guard l(state_->m);
        state_->destroyed = true;
    }
    Services::get().onMain([unit = GetAdUnitID()] { Services::get().overlay().hideView(unit); });
}

std::string BannerView::GetAdUnitID() const {
    std::lock_guard l(state_->m);
    return state_->unit;
}
AdSize BannerView::GetAdSize() const {
    std::lock_guard l(state_->m);
    return state_->size;
}
AdPosition BannerView::GetPosition() const {
    std::lock_guard l(state_->m);
    return state_->position;
}
bool BannerView::IsLoaded() const {
    std::lock_guard l(state_->m);
    return state_->isLoaded;
}
bool BannerView::IsVisible() const {
    std::lock_guard l(state_->m);
    // Worked out from the flags alone, without asking the overlay, so it can change slightly
    // before the screen does.
    return state_->isLoaded && !state_->hidden && !state_->destroyed;
}
bool BannerView::IsDestroyed() const {
    std::lock_guard l(state_->m);
    return state_->destroyed;
}
// Uses the same conversion as placement, so layout code gets the size that is drawn.
float BannerView::GetHeightInPixels() const { return AdOverlay::dpToPx(float(GetAdSize().Height)); }
float BannerView::GetWidthInPixels() const { return AdOverlay::dpToPx(float(GetAdSize().Width)); }

}  // namespace sdk::admob
