#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Task.h"
#include "engine/core/WorkerPool.h"

namespace engine {

namespace {
Engine* g_engine = nullptr;
constexpr std::int64_t kMaxStepUs = 333'333;  // a long stall counts as a third of a second

template <class F>
void guarded(const char* what, Component* c, F&& f) {
    try {
        f();
    } catch (const std::exception& ex) {
        log::error(std::string("Exception in ") + what + (c ? " of " + c->typeInfo().name : std::string()) + ": " +
                       ex.what(),
                   c);
    }
}
}  // namespace

void postToMainThread(std::function<void()> fn) {
    if (g_engine) g_engine->post(std::move(fn));
}

bool task_detail::registerCompletionWait(std::weak_ptr<CompletionWait> wait) {
    if (!g_engine || g_engine->scheduler().shuttingDown()) return false;
    g_engine->scheduler().addCompletionWait(std::move(wait));
    return true;
}

Engine::Engine(EngineConfig cfg) : cfg_(cfg), mainThread_(std::this_thread::get_id()) {
    if (g_engine) throw std::logic_error("only one engine may run at a time");
    g_engine = this;
    scheduler_ = std::make_unique<Scheduler>();
    workers_ = std::make_unique<WorkerPool>(cfg.workerThreads);
    if (cfg.deterministic) {
        // 2026-01-05 09:00:00 UTC, a Monday: fixed so dated behaviour is repeatable.
        wall_.setEpoch(std::chrono::system_clock::time_point(std::chrono::seconds(1767603600)));
    } else {
        wall_.setEpoch(std::chrono::system_clock::now());
    }
    auto keep = std::make_unique<Scene>("DontDestroyOnLoad");
    keep->persistent_ = true;
    persistent_ = keep.get();
    scenes_.push_back(std::move(keep));
}

Engine::~Engine() {
    workers_->waitIdle();
    // Objects go first (their destroy hooks may still use the scheduler), then
    // the routines and waiting tasks, then the modules.
    for (auto& s : scenes_) unloadScene(*s);
    scheduler_->shutdown();
    runDispatch();
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) services_.erase(*it);
    workers_.reset();
    scheduler_.reset();
    g_engine = nullptr;
    // What lives behind static accessors goes back to the start in one place.
    if (cfg_.resetsRunState) resetRunState();
}

Engine& Engine::get() {
    if (!g_engine) throw std::logic_error("no engine is running");
    return *g_engine;
}
Engine* Engine::current() { return g_engine; }

void Engine::addPhaseHook(Phase p, std::function<void()> fn) { hooks_[int(p)].push_back(std::move(fn)); }

void Engine::runPhase(Phase p) {
    auto& list = hooks_[int(p)];
    for (std::size_t i = 0; i < list.size(); ++i) guarded("engine phase", nullptr, list[i]);
}

void Engine::post(std::function<void()> fn) {
    std::lock_guard l(postMutex_);
    posted_.push_back(std::move(fn));
}

void Engine::runOnWorker(std::function<void()> fn) {
    ++pendingWorker_;
    workers_->submit([this, fn = std::move(fn)] {
        try {
            fn();
        } catch (...) {
            --pendingWorker_;
            throw;
        }
        --pendingWorker_;
    });
}

void Engine::waitForWorkers() { workers_->waitIdle(); }

void Engine::runDispatch() {
    std::vector<std::function<void()>> jobs;
    {
        std::lock_guard l(postMutex_);
        jobs.swap(posted_);
    }
    for (auto& j : jobs) guarded("posted job", nullptr, j);
}

void Engine::setPaused(bool p) {
    if (paused_ == p) return;
    paused_ = p;
    pauseChanged_ = true;
}

void Engine::shutdownApp() {
    if (shutDown_) return;
    shutDown_ = true;
    auto comps = components_;
    for (auto* c : comps)
        if (!c->isDestroyed() && c->awoken()) guarded("onApplicationQuit", c, [c] { c->onApplicationQuit(); });
}

void Engine::registerComponent(Component* c) {
    if (c->creationOrder_ == 0) c->creationOrder_ = nextCreationOrder();
    components_.push_back(c);
    unstarted_.push_back(c);
    c->registration_ = ++registrations_;
    ++c->gameObject().unstartedComponents_;
    mayStart_ = true;
}

void Engine::requestDestroy(std::shared_ptr<Object> o) {
    for (auto& q : destroyQueue_)
        if (q == o) return;
    destroyQueue_.push_back(std::move(o));
}

// ---------------------------------------------------------------------------
// One frame. This is the only place that says what happens when.
// ---------------------------------------------------------------------------
void Engine::frame(std::int64_t unscaledDeltaUs) {
    // 1. Clocks.
    std::int64_t dt = std::clamp<std::int64_t>(unscaledDeltaUs, 0, kMaxStepUs);
    clocks_.unscaledDeltaUs = dt;
    clocks_.deltaUs = gameTimeHolds_ > 0 ? 0 : std::llround(double(dt) * double(clocks_.timeScale));
    clocks_.gameUs += clocks_.deltaUs;
    clocks_.realUs += dt;
    clocks_.frameCount++;
    wall_.publishRealMicros(clocks_.realUs);

    // 2. Platform: background/foreground hooks, the input snapshot.
    if (pauseChanged_) {
        pauseChanged_ = false;
        auto comps = components_;
        for (auto* c : comps)
            if (!c->isDestroyed() && c->isActiveAndEnabled())
                guarded("onApplicationPause", c, [c, p = paused_] { c->onApplicationPause(p); });
    }
    input_.beginFrame();
    runPhase(Phase::Platform);

    // 3. Jobs posted from other threads (and SDK events due now).
    runDispatch();
    runPhase(Phase::Dispatch);

    // 4. Trigger contacts; 5. pointer events.
    runPhase(Phase::Physics);
    runPhase(Phase::Events);

    // 6. Start, in creation order; 7. update, in creation order.
    startPending();
    updateAll();

    // 8. Delayed calls, routines and task delays, then module timers.
    scheduler_->runTimers();
    runPhase(Phase::Timers);

    // 9. Tweens and their completion callbacks; 10. drawing.
    runPhase(Phase::Tweens);
    runPhase(Phase::Draw);

    // 11. End-of-frame resumptions.
    scheduler_->runEndOfFrame();

    // 12. Deferred destruction, then a scene whose activation was allowed.
    destroyPending();
    if (pendingScene_) {
        auto fn = std::move(pendingScene_);
        pendingScene_ = nullptr;
        fn();
    }
}

void Engine::startPending() {
    // Components added during this pass start next frame; ones not yet
    // active stay pending. Nothing they wait for changed: none can start.
    if (!mayStart_) return;
    mayStart_ = false;
    startBatch_.swap(unstarted_);
    startKeep_.clear();
    for (auto* c : startBatch_) {
        // Null: freed by a scene replaced from an earlier start in this pass.
        if (!c || c->isDestroyed() || c->started_) continue;
        if (!c->awoken_ || !c->isActiveAndEnabled() || c->gameObject().destroyRequested()) {
            startKeep_.push_back(c);
            continue;
        }
        c->started_ = true;
        --c->gameObject().unstartedComponents_;
        // Only started ones are updated: a never-started one costs the update pass nothing.
        auto at = std::upper_bound(updaters_.begin(), updaters_.end(), c->registration_,
                                   [](std::uint64_t r, const Component* u) { return r < u->registration_; });
        updaters_.insert(at, c);
        guarded("start", c, [c] { c->start(); });
    }
    startKeep_.insert(startKeep_.end(), unstarted_.begin(), unstarted_.end());
    unstarted_.swap(startKeep_);
    startKeep_.clear();
    startBatch_.clear();
}

void Engine::updateAll() {
    // Nothing starts during the pass; a scene replaced from an update shortens
    // the list under the loop.
    for (std::size_t i = 0; i < updaters_.size(); ++i) {
        Component* c = updaters_[i];
        // An object whose destruction was requested still runs until the
        // frame ends; one doomed before its start never started.
        if (c->isDestroyed() || !c->started_ || !c->isActiveAndEnabled()) continue;
        const std::uint64_t unloads = sceneUnloads_;
        guarded("update", c, [c] { c->update(); });
        // A scene replaced from this update may have freed c with it.
        if (unloads == sceneUnloads_ && c->updatesNothing_) updatersToDrop_ = true;
    }
    if (updatersToDrop_) {
        updatersToDrop_ = false;
        updaters_.erase(std::remove_if(updaters_.begin(), updaters_.end(),
                                       [](Component* c) { return c->updatesNothing_; }),
                        updaters_.end());
    }
}

void Engine::destroyNow(const std::shared_ptr<Object>& o, bool withOwner) {
    if (withOwner) o->goesWithOwner_ = true;
    if (auto* go = dynamic_cast<GameObject*>(o.get())) {
        if (go->isDestroyed()) return;
        bool active = go->activeInHierarchy();
        std::function<void(GameObject&, bool)> hooks = [&](GameObject& g, bool act) {
            if (&g != go) g.goesWithOwner_ = true;
            bool a = act && g.activeSelf();
            auto comps = g.components();
            for (auto& c : comps) {
                if (c->isDestroyed()) continue;
                if (a && c->enabledCalled_) {
                    c->enabledCalled_ = false;
                    guarded("onDisable", c.get(), [&] { c->onDisable(); });
                }
            }
            for (auto& c : comps) {
                c->goesWithOwner_ = true;
                if (c->isDestroyed()) continue;
                if (c->awoken_) guarded("onDestroy", c.get(), [&] { c->onDestroy(); });
                scheduler_->stopAll(*c);
                scheduler_->cancelInvoke(*c, {});
                c->markDestroyed();
            }
            auto kids = g.children();
            for (auto& k : kids) hooks(*k, a);
            g.markDestroyed();
        };
        hooks(*go, active);
        componentsDirty_ = true;
    } else if (auto* c = dynamic_cast<Component*>(o.get())) {
        if (c->isDestroyed()) return;
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            guarded("onDisable", c, [c] { c->onDisable(); });
        }
        if (c->awoken_) guarded("onDestroy", c, [c] { c->onDestroy(); });
        scheduler_->stopAll(*c);
        scheduler_->cancelInvoke(*c, {});
        c->markDestroyed();
        componentsDirty_ = true;
    }
}

void Engine::destroyPending() {
    // Destroy hooks may request more destruction: keep going until quiet.
    while (!destroyQueue_.empty()) {
        bumpStructure();
        auto batch = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& o : batch) destroyNow(o);
        // Sweep raw pointers before any memory is released.
        auto dead = [](Component* c) { return c->isDestroyed(); };
        components_.erase(std::remove_if(components_.begin(), components_.end(), dead), components_.end());
        unstarted_.erase(std::remove_if(unstarted_.begin(), unstarted_.end(), dead), unstarted_.end());
        updaters_.erase(std::remove_if(updaters_.begin(), updaters_.end(), dead), updaters_.end());
        for (auto& o : batch) {
            // Parts of a destroyed object or of an unloaded scene leave with
            // it; their parent, object or scene may be gone already.
            if (o->goesWithOwner_) continue;
            if (auto* go = dynamic_cast<GameObject*>(o.get())) {
                std::shared_ptr<GameObject> self;
                go->detachFromParent(self);
            } else if (auto* c = dynamic_cast<Component*>(o.get())) {
                auto& list = c->gameObject().components_;
                list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }),
                           list.end());
            }
        }
        // Again once the memory is gone: a cache rebuilt by a destroy hook
        // above still holds the objects of this batch.
        bumpStructure();
    }
    componentsDirty_ = false;
}

void Engine::unloadScene(Scene& s) {
    bumpStructure();
    auto roots = s.roots_;
    for (auto& r : roots) destroyNow(r, true);
    auto dead = [](Component* c) { return c->isDestroyed(); };
    components_.erase(std::remove_if(components_.begin(), components_.end(), dead), components_.end());
    unstarted_.erase(std::remove_if(unstarted_.begin(), unstarted_.end(), dead), unstarted_.end());
    updaters_.erase(std::remove_if(updaters_.begin(), updaters_.end(), dead), updaters_.end());
    // The start pass may be walking this list: blank, don't shift.
    std::replace_if(startBatch_.begin(), startBatch_.end(), dead, nullptr);
    s.roots_.clear();
    ++sceneUnloads_;
    bumpStructure();  // a cache rebuilt by a destroy hook above held these objects
}

}  // namespace engine
