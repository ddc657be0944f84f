/*
 * Looks objects up by path within a scene and swaps the engine's loaded scenes for a newly built
 * one. A load fills a separate Scene while awakening is held, so a failed load leaves the current
 * scenes in place; on success the old ones are unloaded, the new one is made active and its
 * activation hooks run. The asynchronous form reaches the same replacement from an end-of-frame
 * callback that re-arms itself until activation is allowed.
 */
#include "engine/core/Scene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

// For "Canvas/Panel/Button" the root must be named Canvas and findChild() gets "Panel/Button".
// Roots may share a name, so a miss under one moves on to the next.
GameObject* Scene::findPath(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->name() != first || r->isDestroyed()) continue;
        if (slash == std::string_view::npos) return r.get();
        if (auto* g = r->findChild(path.substr(slash + 1))) return g;
    }
    return nullptr;
}

void SceneManager::setLoader(Loader l) { Engine::get().sceneLoader() = std::move(l); }

namespace {
bool replaceWith(std::string_view name) {
    auto& e = Engine::get();
    if (!e.sceneLoader()) {
        log::error("No scene loader is installed; cannot load scene " + std::string(name));
        return false;
    }
    auto fresh = std::make_unique<Scene>(std::string(name));
    e.holdAwakening(true);
    bool ok = false;
    try {
        ok = e.sceneLoader()(*fresh, name);
    } catch (const std::exception& ex) {
        log::error("Scene " + std::string(name) + " failed to load: " + ex.what());
    }
    e.holdAwakening(false);
    if (!ok) {
        // The half-built scene never ran a hook; drop it quietly.
        auto tmp = std::move(fresh);
        Engine::get().unloadScene(*tmp);
        return false;
    }
    // Single mode: every scene but the kept objects goes.
    auto& scenes = e.scenes();
    for (auto& s : scenes)
        if (!s->isPersistent()) e.unloadScene(*s);
    std::erase_if(scenes, [](auto& s) { return !s->isPersistent(); });
    Scene* raw = fresh.get();
    // Placed at the front so that the kept-objects scene stays last.
    scenes.insert(scenes.begin(), std::move(fresh));
    e.setActiveScene(raw);
    // A copy, because hooks may add, move or destroy roots; its shared pointers also keep each
    // object alive through the loop.
    auto roots = raw->roots();
    for (auto& r : roots) runActivationHooks(*r);
    return true;
}
}  // namespace

bool SceneManager::loadScene(std::string_view name) { return replaceWith(name); }

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    op->setProgress(0.9f);
    std::string n(name);
    auto& e = Engine::get();
    // Checked at the end of every frame until activation is allowed.
    auto check = std::make_shared<std::function<void()>>();
    // Held weakly, since a function that owns itself would never be freed; the pending callback
    // holds the strong reference.
    std::weak_ptr<std::function<void()>> weakCheck = check;
    *check = [op, n, weakCheck]() {
        auto self = weakCheck.lock();
        if (!op->allowSceneActivation) {
            if (self) Engine::get().setPendingSceneActivation([self] { (*self)(); });
            return;
        }
        replaceWith(n);
        op->complete();
    };
    e.setPendingSceneActivation([check] { (*check)(); });
    return op;
}

Scene* SceneManager::activeScene() { return Engine::get().activeScene(); }
std::string SceneManager::activeSceneName() {
    auto* s = activeScene();
    return s ? s->name() : std::string();
}
std::vector<Scene*> SceneManager::loadedScenes() {
    std::vector<Scene*> out;
    for (auto& s : Engine::get().scenes()) out.push_back(s.get());
    return out;
}
Scene& SceneManager::persistentScene() { return Engine::get().persistentScene(); }

}  // namespace engine
