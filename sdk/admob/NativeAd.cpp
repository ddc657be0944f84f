/*
 * Loads native ads from the plan and turns the game's registered views into clicks, impressions
 * and paid events. LoadAd takes an outcome, waits out its latency on the schedule, then delivers a
 * NativeAd or an error on the thread that the outcome picks. The Register calls meet in
 * registerView, which reads and changes the ad's State under its mutex. Clicks and impressions are
 * raised on the loader, so the state holds it strongly, while paid events are raised on the ad.
 * Loaders must be owned by a shared_ptr, as Build arranges, because LoadAd calls shared_from_this.
 */
#include "sdk/admob/NativeAd.h"

#include <fmt/format.h>

#include <mutex>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/AssetRegistry.h"
#include "engine/ui/EventInterfaces.h"
#include "sdk/admob/AdmobStandIn.h"

namespace sdk::admob {

using detail::AdmobStandIn;

// The unit and the ad type are fixed at construction, so they are read without a lock.
struct AdLoader::State {
    std::string unit;
    bool native = false;
    std::weak_ptr<AdLoader> self;
};

// Owned by the ad and held weakly by the click handlers. The mutex is needed because callbacks may
// run on a worker while views are tapped on the main thread.
struct NativeAd::State {
    std::mutex m;
    std::string unit;
    LoadOutcome loaded;
    HouseAdLook look;
    engine::Sprite icon, adChoices;
    // The loader raises the clicks; the ad keeps it as long as it lives.
    std::shared_ptr<AdLoader> loader;
    // Set by the first accepted view and not cleared again, so an ad gives one impression however
    // many views are registered.
    bool impressionSent = false;
    // Stops later registrations and taps; the getters go on answering.
    bool destroyed = false;
    std::vector<std::string> registered;
};

namespace {

engine::Sprite drawnIcon(const std::string& source, engine::Color c, float size) {
    return engine::shapeSprite(source, c, c, {size, size}, size * 0.2f);
}

// A tap on a registered view is a click on the ad.
class NativeAdClickTarget : public engine::Component, public engine::IPointerClickHandler {
    SR_COMPONENT(NativeAdClickTarget)
public:
    // Assigned anew at each registration, so an object registered twice still raises one click per
    // tap.
    std::function<void()> onClick;
    void onPointerClick(engine::PointerEventData&) override {
        if (onClick) onClick();
    }
};

}  // namespace
}  // namespace sdk::admob

SR_REGISTER(sdk::admob::NativeAdClickTarget, engine::Component, "NativeAdClickTarget") {}

namespace sdk::admob {

NativeAd::NativeAd(std::shared_ptr<State> state) : state_(std::move(state)) {}
NativeAd::~NativeAd() = default;

engine::Sprite NativeAd::GetIconTexture() const {
    std::lock_guard l(state_->m);
    return state_->icon;
}
engine::Sprite NativeAd::GetAdChoicesLogoTexture() const {
    std::lock_guard l(state_->m);
    return state_->adChoices;
}
// The ad carries no image assets, yet RegisterImageGameObjects still accepts views for them.
std::vector<engine::Sprite> NativeAd::GetImageTextures() const { return {}; }
std::string NativeAd::GetHeadlineText() const {
    std::lock_guard l(state_->m);
    return state_->look.nativeHeadline;
}
std::string NativeAd::GetBodyText() const {
    std::lock_guard l(state_->m);
    return state_->look.nativeBody;
}
std::string NativeAd::GetCallToActionText() const {
    std::lock_guard l(state_->m);
    return state_->look.nativeCallToAction;
}
std::string NativeAd::GetAdvertiserText() const {
    std::lock_guard l(state_->m);
    return state_->look.nativeAdvertiser;
}
// Store, price and rating are constants shared by all ads, so they need no lock.
std::string NativeAd::GetStore() const { return "Google Play"; }
std::string NativeAd::GetPrice() const { return "Free"; }
double NativeAd::GetStarRating() const { return 4.5; }
std::string NativeAd::GetAdUnitID() const {
    std::lock_guard l(state_->m);
    return state_->unit;
}

// Only sets the flag. Taps and registrations check it when they happen; an event already queued by
// then is not called back.
void NativeAd::Destroy() {
    std::lock_guard l(state_->m);
    state_->destroyed = true;
}

namespace {

// Takes one registered view: records it, makes it clickable where the
// player taps an ad, and counts the ad seen at its first view.
bool registerView(NativeAd& ad, const std::shared_ptr<NativeAd::State>& st, engine::GameObject* go, const char* what,
                  bool clickable) {
    auto& services = Services::get();
    std::string unit;
    bool take;
    bool firstView = false;
    std::optional<PaidValue> paid;
    AnswerThread thread;
    std::shared_ptr<AdLoader> loader;
    {
        // The decision and the copies are made under one lock, which is released before services
        // or handlers are called. The mutex is not recursive, so a handler that read the headline
        // while it was held would block.
        std::lock_guard l(st->m);
        unit = st->unit;
        take = st->loaded.registerViews && !st->destroyed && engine::alive(go);
        if (take) {
            st->registered.push_back(what);
            // exchange returns the old flag: false for the first accepted view, true after that.
            // Doing it under the lock gives one impression even when two threads register at once.
            firstView = !std::exchange(st->impressionSent, true);
        }
        paid = st->loaded.paid;
        thread = st->loaded.thread;
        loader = st->loader;
    }
    services.record(Sdk::Admob, std::string("NativeAd.") + what, unit, take ? "taken" : "refused");
    if (!take) return false;
    auto& standIn = AdmobStandIn::get();
    if (clickable) {
        // The object and the ad may both be gone by the time the main thread gets here, so neither
        // is kept alive by this capture.
        engine::Ref<engine::GameObject> view(go);
        std::weak_ptr<NativeAd::State> weak = st;
        services.onMain([view, weak, &services, &standIn, unit, thread] {
            auto* target = view.get() ? view->getComponent<NativeAdClickTarget>() : nullptr;
            if (!view.get()) return;
            // An existing target is reused, which keeps one click component on the object.
            if (!target) target = &view->addComponent<NativeAdClickTarget>();
            target->onClick = [weak, &services, &standIn, unit, thread] {
                // A tap on a view whose ad has been released finds no state and does nothing.
                auto s = weak.lock();
                if (!s) return;
                std::shared_ptr<AdLoader> l;
                {
                    std::lock_guard lock(s->m);
                    if (s->destroyed) return;
                    l = s->loader;
                }
                // Queued first, so the game's handler does not run inside the pointer event;
                // deliver then picks the thread. The copy of the loader keeps it alive until the
                // click is heard.
                services.schedule(0, false, [l, &services, &standIn, unit, thread] {
                    services.recordAnswer(Sdk::Admob, "AdLoader.OnNativeAdClicked", unit);
                    services.deliver(standIn.onWorker(thread), [l] { l->OnNativeAdClicked.invoke(l.get()); });
                });
            };
        });
    }
    if (firstView) {
        // A queued impression does not keep the ad alive: if the game drops the ad first, neither
        // the impression nor the paid event is raised.
        std::weak_ptr<NativeAd> weak = ad.weak_from_this();
        services.schedule(0, false, [weak, &services, &standIn, unit, thread, paid, loader] {
            auto a = weak.lock();
            if (!a) return;
            services.recordAnswer(Sdk::Admob, "AdLoader.OnNativeAdImpression", unit);
            // From here the ad is held strongly. The paid event shares this delivery, so it
            // follows the impression on the same thread.
            services.deliver(standIn.onWorker(thread), [a, paid, loader] {
                loader->OnNativeAdImpression.invoke(loader.get());
                if (paid) {
                    AdValue v;
                    v.Value = paid->micros;
                    v.CurrencyCode = paid->currency;
                    a->OnPaidEvent.invoke(v);
                }
            });
        });
    }
    return true;
}

}  // namespace

bool NativeAd::RegisterIconImageGameObject(engine::GameObject* go) {
    return registerView(*this, state_, go, "RegisterIconImageGameObject", true);
}
// The one view that is not made clickable; it still counts for the impression.
bool NativeAd::RegisterAdChoicesLogoGameObject(engine::GameObject* go) {
    return registerView(*this, state_, go, "RegisterAdChoicesLogoGameObject", false);
}
bool NativeAd::RegisterHeadlineTextGameObject(engine::GameObject* go) {
    return registerView(*this, state_, go, "RegisterHeadlineTextGameObject", true);
}
bool NativeAd::RegisterBodyTextGameObject(engine::GameObject* go) {
    return registerView(*this, state_, go, "RegisterBodyTextGameObject", true);
}
bool NativeAd::RegisterCallToActionGameObject(engine::GameObject* go) {
    return registerView(*this, state_, go, "RegisterCallToActionGameObject", true);
}
bool NativeAd::RegisterAdvertiserTextGameObject(engine::GameObject* go) {
    return registerView(*this, state_, go, "RegisterAdvertiserTextGameObject", true);
}
bool NativeAd::RegisterImageGameObjects(const std::vector<engine::GameObject*>& gos) {
    // An empty list answers false, since no view was taken.
    bool all = !gos.empty();
    // The call stands left of && on purpose of order: each object is registered even after one was
    // refused. With the operands swapped, the first refusal would skip the rest.
    for (auto* go : gos) all = registerView(*this, state_, go, "RegisterImageGameObjects", true) && all;
    return all;
}

// --- loader --------------------------------------------------------------------------

AdLoader::Builder::Builder(std::string adUnitId) : unit_(std::move(adUnitId)) {}

// Without this call Build still returns a loader, but its LoadAd ends in OnAdFailedToLoad with
// code 1.
AdLoader::Builder& AdLoader::Builder::ForNativeAd() {
    native_ = true;
    return *this;
}

std::shared_ptr<AdLoader> AdLoader::Builder::Build() {
    // The constructor is private, which make_shared cannot reach; the nested Builder can.
    std::shared_ptr<AdLoader> loader(new AdLoader(unit_, native_));
    loader->state_->self = loader;
    Services::get().record(Sdk::Admob, "AdLoader.Build", unit_);
    return loader;
}

AdLoader::AdLoader(std::string adUnitId, bool native) : state_(std::make_shared<State>()) {
    state_->unit = std::move(adUnitId);
    state_->native = native;
}

AdLoader::~AdLoader() = default;

std::string AdLoader::GetAdUnitID() const { return state_->unit; }

void AdLoader::LoadAd(const AdRequest&) {
    auto& standIn = AdmobStandIn::get();
    auto& services = Services::get();
    const std::string unit = state_->unit;
    services.record(Sdk::Admob, "AdLoader.LoadAd", unit);
    // The SDK holds a loading loader, as the real one does while it waits.
    std::shared_ptr<AdLoader> self = shared_from_this();
    // Shared by the three failing paths below: wait, record, then deliver on the chosen thread.
    // Holding self keeps the loader alive until its handlers have heard the error.
    auto fail = [&services, &standIn, self, unit](std::int64_t latency, AnswerThread thread, LoadAdError e) {
        services.schedule(latency, false, [&services, &standIn, self, unit, thread, e] {
            services.recordAnswer(Sdk::Admob, "AdLoader.OnAdFailedToLoad", unit, e.message);
            services.deliver(standIn.onWorker(thread), [self, e] {
                AdFailedToLoadEventArgs args;
                args.LoadAdError = e;
                self->OnAdFailedToLoad.invoke(self.get(), args);
            });
        });
    };
    // Tested before nextLoad, so a load made too early does not ask the plan for an outcome.
    if (!standIn.initialised) {
        fail(0, AnswerThread::Sdk, detail::notInitialised());
        return;
    }
    if (!state_->native) {
        LoadAdError e;
        e.code = 1;
        e.message = "The loader was built without an ad type.";
        fail(0, AnswerThread::Sdk, e);
        return;
    }
    LoadOutcome o = services.nextLoad(Sdk::Admob, AdFormat::Native, unit);
    // The only outcome that leaves through the caller's stack: it is thrown at once, whatever
    // latency it carries, and no event follows.
    if (o.kind == LoadOutcome::Kind::Throw) {
        services.recordAnswer(Sdk::Admob, "AdLoader.LoadAd:threw", unit, o.message);
        throw std::runtime_error(o.message);
    }
    if (o.kind != LoadOutcome::Kind::Fill) {
        LoadAdError e;
        // NoAd is reported as code 3 with "No fill.", while a planned error keeps its own code and
        // message.
        e.code = o.kind == LoadOutcome::Kind::NoAd ? 3 : o.code;
        e.message = o.kind == LoadOutcome::Kind::NoAd ? "No fill." : o.message;
        fail(o.latencyMs, o.thread, e);
        return;
    }
    // The ad is put together after the latency, so it takes the house-ad look that the plan holds
    // then, not the one at the time of LoadAd.
    services.schedule(o.latencyMs, false, [&services, &standIn, self, unit, o] {
        auto st = std::make_shared<NativeAd::State>();
        st->unit = unit;
        st->loaded = o;
        st->look = services.plan().houseAd;
        // The loader keeps no pointer back to the ad, so this makes no ownership cycle.
        st->loader = self;
        // Tries the plan's sprite first and draws a plain one if the name is empty or not found.
        // With the icon switched off the sprite stays null.
        if (o.icon) {
            if (!st->look.nativeIcon.empty()) st->icon = engine::scene::detail::findSprite(st->look.nativeIcon);
            if (!st->icon) st->icon = drawnIcon("rounded vgradient", {1, 0.54f, 0.4f, 1}, 128);
        }
        if (o.adChoices) st->adChoices = drawnIcon("circle", {0.3f, 0.6f, 1, 1}, 32);
        auto ad = std::make_shared<NativeAd>(st);
        services.recordAnswer(Sdk::Admob, "AdLoader.OnNativeAdLoaded", unit);
        // Unless a handler keeps args.nativeAd, the ad is released once this delivery ends.
        services.deliver(standIn.onWorker(o.thread), [self, ad] {
            NativeAdEventArgs args;
            args.nativeAd = ad;
            self->OnNativeAdLoaded.invoke(self.get(), args);
        });
    });
}

}  // namespace sdk::admob
