#pragma once
// The engine: owns the scenes, the clocks, the scheduler of routines, delayed
// calls and task delays, the main-thread dispatcher and the input snapshot,
// and runs one frame in a fixed order (see frame() in Engine.cpp). Modules
// (UI events, physics, tweens, drawing) plug into named phases.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"

namespace engine {

class Component;
class GameObject;
class Scheduler;
class WorkerPool;

// The frame, in order. Every module hooks into one of these.
enum class Phase {
    Platform,    // 2. background/foreground, quit requests, the input snapshot
    Dispatch,    // 3. jobs posted from worker threads, stand-in SDK events due now
    Physics,     // 4. trigger enter/exit from positions as the last frame left them
    Events,      // 5. pointer down, up, click, drag
    // 6. start, 7. update: the engine's own
    Timers,      // 8. delayed calls, routines, task delays (after the engine's own)
    Tweens,      // 9. tweens, then their completion callbacks
    Draw,        // 10. drawing (headless: nothing is drawn, geometry is the same)
    // 11. end of frame, 12. deferred destruction and scene activation: the engine's own
    Count
};

struct EngineConfig {
    bool deterministic = true;     // fixed epoch for the wall clock
    int workerThreads = 2;
    // Dropping the engine resets the process-wide run state (RunState.h).
    // Off for a scratch engine made inside a call (a content check), which
    // must leave the caller's settings as they were.
    bool resetsRunState = true;
};

// A module's state that lives as long as the engine (tweens, event system...).
class EngineService {
public:
    virtual ~EngineService() = default;
};

class Engine {
public:
    explicit Engine(EngineConfig cfg = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine (one per process at a time).
    static Engine& get();
    static Engine* current();

    // Runs one frame with the given unscaled step (clamped to 1/3 s).
    void frame(std::int64_t unscaledDeltaUs);

    Clocks& clocks() { return clocks_; }
    WallClock& wallClock() { return wall_; }
    Input& input() { return input_; }
    Scheduler& scheduler() { return *scheduler_; }
    // This engine's main camera (Camera::main() while it runs).
    Camera& camera() { return camera_; }

    // Phase hooks run in registration order within their phase.
    void addPhaseHook(Phase p, std::function<void()> fn);

    template <class S, class... A>
    S& addService(A&&... args) {
        auto s = std::make_unique<S>(std::forward<A>(args)...);
        S& ref = *s;
        services_[typeid(S)] = std::move(s);
        serviceOrder_.push_back(typeid(S));
        return ref;
    }
    template <class S>
    S* findService() const {
        auto it = services_.find(typeid(S));
        return it == services_.end() ? nullptr : static_cast<S*>(it->second.get());
    }
    template <class S>
    S& service() {
        if (auto* s = findService<S>()) return *s;
        return addService<S>();
    }

    // --- main-thread dispatcher and workers ----------------------------------
    // Callable from any thread; runs in the dispatch phase of the next frame
    // (never inside the call that posted it).
    void post(std::function<void()> fn);
    // Runs fn on a worker thread; its completion should post back.
    void runOnWorker(std::function<void()> fn);
    // Work handed to workers and not yet posted back (harness: wait for 0).
    int pendingWorkerJobs() const { return pendingWorker_.load(); }
    // Blocks until every worker job has finished (tests keep runs deterministic).
    void waitForWorkers();
    bool isMainThread() const { return std::this_thread::get_id() == mainThread_; }

    // --- application state ---------------------------------------------------
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Runs the quit hooks once (the loop calls it when it ends).
    void shutdownApp();
    // Background / foreground notification; hooks run in the platform phase.
    void setPaused(bool paused);
    bool paused() const { return paused_; }
    // Game time stands still while held (a stand-in's full-screen ad is on
    // screen, as the platform pauses the player under an ad); real time runs
    // on. Counted: every hold needs its release.
    void holdGameTime(bool hold) { gameTimeHolds_ += hold ? 1 : -1; }
    bool gameTimeHeld() const { return gameTimeHolds_ > 0; }

    // --- bookkeeping used by GameObject/Component ------------------------------
    void registerComponent(Component* c);
    // Something a pending component waits for changed (it awoke, was enabled,
    // or its object became active): the start pass looks at them again.
    void noteMayStart() { mayStart_ = true; }
    void requestDestroy(std::shared_ptr<Object> o);
    // Awakening is held while a scene file or template is being built.
    void holdAwakening(bool hold) { holdAwake_ += hold ? 1 : -1; }
    bool awakeningHeld() const { return holdAwake_ > 0; }
    void setPendingSceneActivation(std::function<void()> fn) { pendingScene_ = std::move(fn); }

    // Scenes (SceneManager is the public face).
    std::vector<std::unique_ptr<Scene>>& scenes() { return scenes_; }
    Scene& persistentScene() { return *persistent_; }
    Scene* activeScene() const { return active_; }
    void setActiveScene(Scene* s) { active_ = s; }
    // Destroys every object of the scene at once (single-mode replacement).
    void unloadScene(Scene& s);
    SceneManager::Loader& sceneLoader() { return loader_; }

    std::uint64_t nextCreationOrder() { return ++creationCounter_; }

    // Bumped whenever the object structure changes (objects made, moved,
    // re-ordered, activated, deactivated or destroyed; components added,
    // enabled, disabled or destroyed), so per-frame passes can keep lists
    // and rebuild them only when it moved.
    std::uint64_t structureVersion() const { return structureVersion_; }
    void bumpStructure() { ++structureVersion_; }
    // Jobs posted and not yet run (the harness waits for none).
    std::size_t postedJobCount() {
        std::lock_guard l(postMutex_);
        return posted_.size();
    }

private:
    void runPhase(Phase p);
    void startPending();
    void updateAll();
    void destroyPending();
    void destroyNow(const std::shared_ptr<Object>& o, bool withOwner = false);
    void runDispatch();

    EngineConfig cfg_;
    Clocks clocks_;
    WallClock wall_;
    Input input_;
    Camera camera_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<WorkerPool> workers_;
    // A deque: a hook added while its phase runs must not move the running one.
    std::deque<std::function<void()>> hooks_[int(Phase::Count)];
    std::unordered_map<std::type_index, std::unique_ptr<EngineService>> services_;
    std::vector<std::type_index> serviceOrder_;

    std::mutex postMutex_;
    std::vector<std::function<void()>> posted_;
    std::atomic<int> pendingWorker_{0};
    std::thread::id mainThread_;

    std::vector<Component*> components_;  // creation order; swept after destruction
    std::vector<Component*> unstarted_;
    std::vector<Component*> startBatch_, startKeep_;  // reused by startPending: no per-frame allocation
    bool mayStart_ = false;  // unstarted_ may hold one that can start now
    // Started components in registration order (the order of components_);
    // those shown to have no update of their own leave.
    std::vector<Component*> updaters_;
    bool updatersToDrop_ = false;
    std::uint64_t sceneUnloads_ = 0;  // lets the update pass tell that an update freed its own component
    std::uint64_t registrations_ = 0;
    bool componentsDirty_ = false;
    std::vector<std::shared_ptr<Object>> destroyQueue_;
    std::function<void()> pendingScene_;
    int holdAwake_ = 0;
    std::uint64_t creationCounter_ = 0;
    std::uint64_t structureVersion_ = 0;

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* persistent_ = nullptr;
    Scene* active_ = nullptr;
    SceneManager::Loader loader_;

    bool quitRequested_ = false;
    bool shutDown_ = false;
    bool paused_ = false;
    bool pauseChanged_ = false;
    int gameTimeHolds_ = 0;
};

}  // namespace engine
