#pragma once
// Loaded scenes. Scene files are turned into objects by a loader the scene
// module installs; core only keeps the scenes, the kept-objects scene and the
// single-mode replacement.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"

namespace engine {

class GameObject;

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }
    bool isPersistent() const { return persistent_; }
    // Finds a root or a path from a root: "Canvas/Panel/Button".
    GameObject* findPath(std::string_view path) const;

private:
    friend class GameObject;
    friend class SceneManager;
    friend class Engine;
    friend void dontDestroyOnLoad(GameObject*);
    std::string name_;
    std::vector<std::shared_ptr<GameObject>> roots_;
    bool persistent_ = false;
};

class SceneManager {
public:
    // Builds the named scene's objects into `scene` (hooks not yet run);
    // returns false (after logging why) when the scene cannot be loaded.
    using Loader = std::function<bool(Scene& scene, std::string_view name)>;
    static void setLoader(Loader l);

    // Replaces every loaded scene except kept objects, at once.
    static bool loadScene(std::string_view name);
    // Loads over frames; the replacement happens in the last phase of the
    // frame in which activation is allowed (progress holds at 0.9 until then).
    static std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name);
    static Scene* activeScene();
    static std::string activeSceneName();
    static std::vector<Scene*> loadedScenes();  // the kept-objects scene last
    static Scene& persistentScene();
};

}  // namespace engine
