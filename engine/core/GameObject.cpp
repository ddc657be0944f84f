/*
 * Builds the tree of objects, rearranges it and tells components when they enter or leave the
 * active hierarchy. Parents and scenes own objects through lists of shared pointers, while the
 * links back up are plain pointers that must be changed together with those lists. An activity
 * change or a move first settles the links and the cached active flags of the subtree and only
 * then runs hooks, so a hook sees the finished tree. Destruction is only requested here and
 * carried out by the engine.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <deque>

#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// The last entry of the scene list is the scene of kept objects, so a new scene goes in just
// before it and is then found at end() - 2. The list must therefore never be empty here.
Scene& defaultScene() {
    auto& e = Engine::get();
    if (!e.activeScene()) {
        e.scenes().insert(e.scenes().end() - 1, std::make_unique<Scene>("Untitled"));
        e.setActiveScene((e.scenes().end() - 2)->get());
    }
    return *e.activeScene();
}

// A hook that throws a std::exception is logged with its component, and the walk goes on, so one
// failing component does not keep its neighbours from their hooks.
void safeCall(Component& c, void (Component::*hook)(), const char* what) {
    try {
        (c.*hook)();
    } catch (const std::exception& ex) {
        log::error(std::string("Exception in ") + what + " of " + c.typeInfo().name + ": " + ex.what(), &c);
    }
}
// A copy of a list that hooks may change while it is walked, made in a
// buffer kept for the next call at the same nesting depth (hooks nest: a
// hook that activates another object walks again), so toggling an object
// allocates nothing once the buffers have grown. Main thread only.
template <class T>
class HeldCopy {
public:
    // For lists of shared pointers the copy also keeps the entries alive while hooks run, even if
    // a hook takes them out of the original list.
    explicit HeldCopy(const std::vector<T>& from) : list_(take()) { list_.assign(from.begin(), from.end()); }
    ~HeldCopy() {
        // Cleared before the depth drops: releasing the last reference may run destructors, and a
        // copy made by one of them must not be given this buffer. clear() keeps the capacity for
        // the next use.
        list_.clear();
        --depth();
    }
    // A copied holder would lower the depth twice for one take().
    HeldCopy(const HeldCopy&) = delete;
    HeldCopy& operator=(const HeldCopy&) = delete;
    const std::vector<T>& operator*() const { return list_; }

private:
    // A deque: growing it leaves the buffers of the outer calls in place.
    static std::deque<std::vector<T>>& pool() {
        static std::deque<std::vector<T>> p;
        return p;
    }
    static std::size_t& depth() {
        static std::size_t d = 0;
        return d;
    }
    static std::vector<T>& take() {
        auto& p = pool();
        // Depth counts the buffers in use, so it is also the index of the next free one; the pool
        // grows only at a nesting depth not reached before.
        if (depth() == p.size()) p.emplace_back();
        return p[depth()++];
    }
    std::vector<T>& list_;
};
}  // namespace

// Runs awake/onEnable for every object of the subtree that is active in the
// hierarchy and has not had them yet. A hook that deactivates its own object
// stops the walk below it.
void runActivationHooks(GameObject& go) {
    if (Engine::get().awakeningHeld() || !go.activeInHierarchy() || go.destroyRequested()) return;
    HeldCopy comps(go.components());
    for (auto& c : *comps) {
        // Checked before each component, since the hook just run may have switched the object off.
        if (!go.activeInHierarchy()) return;
        if (c->isDestroyed()) continue;
        if (!c->awoken_) {
            // Set before the call, so that a hook which toggles this object and enters the walk
            // again does not get a second awake().
            c->awoken_ = true;
            Engine::get().noteMayStart();
            safeCall(*c, &Component::awake, "awake");
        }
        // awake() may have disabled the component or deactivated the object, so both are read
        // afresh.
        if (c->enabled_ && !c->enabledCalled_ && go.activeInHierarchy()) {
            c->enabledCalled_ = true;
            safeCall(*c, &Component::onEnable, "onEnable");
        }
    }
    HeldCopy kids(go.children());
    // No activity check is needed here: each call returns at once for a child that is inactive,
    // including when the last hook above switched this object off.
    for (auto& k : *kids) runActivationHooks(*k);
}

void runDeactivationHooks(GameObject& go) {
    HeldCopy comps(go.components());
    for (auto& c : *comps) {
        // Pairs onDisable with an earlier onEnable; a component that was never enabled gets
        // neither. The flag is cleared first so that nested calls do not repeat the hook.
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            safeCall(*c, &Component::onDisable, "onDisable");
        }
        // Done for every component, also for those whose onDisable did not run.
        Engine::get().scheduler().stopAll(*c);
    }
    HeldCopy kids(go.children());
    // The cached flags below are already false by now, so the child's own flag tells which ones
    // were active until this change. A child switched off by itself had its hooks earlier.
    for (auto& k : *kids)
        if (k->activeSelf_) runDeactivationHooks(*k);
}

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() = default;

std::shared_ptr<GameObject> GameObject::make(std::string name) {
    // The constructor is private, which rules out make_shared.
    std::shared_ptr<GameObject> go(new GameObject(std::move(name)));
    auto t = std::make_shared<Transform>();
    // The plain pointer stays valid because components_ owns the Transform, attached first and
    // thus at index 0.
    go->transform_ = t.get();
    go->attachComponent(t);
    return go;
}

GameObject& GameObject::create(std::string name, GameObject* parent) {
    auto go = make(std::move(name));
    Engine::get().bumpStructure();
    if (parent) {
        go->parent_ = parent;
        // The new object's own flag is true, so its state in the hierarchy is simply that of its
        // parent. scene_ stays null, as only roots carry it.
        go->activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(go);
        parent->transform().touchChildren();
    } else {
        Scene& s = defaultScene();
        go->scene_ = &s;
        s.roots_.push_back(go);
    }
    return *go;
}

GameObject& GameObject::createIn(Scene& scene, std::string name) {
    auto go = make(std::move(name));
    Engine::get().bumpStructure();
    go->scene_ = &scene;
    scene.roots_.push_back(go);
    return *go;
}

void GameObject::refreshActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // A subtree's state follows its root's: unchanged here, unchanged below.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Components that arrived while the object was inactive may still wait for start(), so the
    // engine is told to look again.
    if (now && unstartedComponents_ > 0) Engine::get().noteMayStart();
    for (auto& k : children_) k->refreshActiveInHierarchy(now);
}

void GameObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    bool was = activeInHierarchy();
    activeSelf_ = on;
    // The whole subtree is updated before the first hook, so hooks that ask about a child or
    // parent get the new state.
    refreshActiveInHierarchy(!parent_ || parent_->activeInHierarchy_);
    Engine::get().bumpStructure();
    bool now = activeInHierarchy();
    // Under an inactive parent only the object's own flag changes and no hook runs; the new flag
    // counts once the parent is activated.
    if (was == now) return;
    if (now) runActivationHooks(*this);
    else runDeactivationHooks(*this);
}

Scene* GameObject::scene() const {
    const GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g->scene_;
}

// "A/B" first takes part "A" and leaves "B", then finds no slash and stops at B. An empty path
// gives this object itself. Of siblings with the same name only the first is entered: if it has no
// "B", the result is null even when a later "A" has one.
GameObject* GameObject::findChild(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name_ == part && !c->isDestroyed()) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

std::string GameObject::path() const {
    std::string p = name_;
    for (const GameObject* g = parent_; g; g = g->parent_) p = g->name_ + "/" + p;
    return p;
}

void GameObject::detachFromParent(std::shared_ptr<GameObject>& self) {
    auto& list = parent_ ? parent_->children_ : scene()->roots_;
    auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
    if (it != list.end()) {
        // Takes a reference before erasing, as the list may hold the only one and the object would
        // be deleted inside its own method. self stays null if the object was not in the list.
        self = *it;
        list.erase(it);
    }
    if (parent_) parent_->transform().touchChildren();
}

void GameObject::setParent(GameObject* newParent, bool keepWorld) {
    if (newParent == parent_ && (newParent || scene_)) return;
    // Walks from the new parent up to its root; meeting this object there would close a loop and
    // make every upward walk endless.
    for (GameObject* g = newParent; g; g = g->parent_)
        if (g == this) {
            log::error("Cannot make an object a child of itself or of its own child: " + name_, this);
            return;
        }
    // World values, activity and scene are all read under the old parent, because each depends on
    // the links changed below.
    Vec3 worldPos = transform_->position();
    Vec3 worldScale = transform_->lossyScale();
    bool wasActive = activeInHierarchy();
    Scene* sceneBefore = scene();

    std::shared_ptr<GameObject> self;
    detachFromParent(self);
    if (!self) return;
    Engine::get().bumpStructure();
    parent_ = newParent;
    refreshActiveInHierarchy(!newParent || newParent->activeInHierarchy_);
    transform_->invalidateWorld();
    if (newParent) {
        scene_ = nullptr;
        newParent->children_.push_back(self);
        newParent->transform().touchChildren();
    } else {
        // Moving to the root keeps the scene of the former root, which can no longer be reached
        // through parent_.
        scene_ = sceneBefore ? sceneBefore : &defaultScene();
        scene_->roots_.push_back(self);
    }
    if (keepWorld) {
        // Local scale is world scale divided by the parent's: world 6 under a parent of 2 gives 3.
        // An axis where the parent's scale is 0 gets 0 instead of a division by zero.
        Vec3 ps = newParent ? newParent->transform().lossyScale() : Vec3{1, 1, 1};
        auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
        transform_->setLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
        transform_->setPosition(worldPos);
    } else {
        transform_->setLocalPosition({0, 0, 0});
        transform_->setLocalScale({1, 1, 1});
    }
    bool nowActive = activeInHierarchy();
    if (wasActive != nowActive) {
        if (nowActive) runActivationHooks(*this);
        else runDeactivationHooks(*this);
    }
}

int GameObject::siblingIndex() const {
    // An object with neither parent nor scene searches its own children, does not find itself and
    // so reports 0.
    const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return int(i);
    return 0;
}

void GameObject::setSiblingIndex(int index) {
    auto* listp = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!listp) return;
    auto& list = *listp;
    int cur = siblingIndex();
    // Out-of-range values go to the nearest end. The index is the final position, counted after
    // removal: moving A to 2 in A B C D leaves B C D, then gives B C A D.
    index = std::clamp(index, 0, int(list.size()) - 1);
    if (cur == index) return;
    auto self = list[cur];
    list.erase(list.begin() + cur);
    list.insert(list.begin() + index, self);
    Engine::get().bumpStructure();
    if (parent_) parent_->transform().touchChildren();
}

void GameObject::attachComponent(const std::shared_ptr<Component>& c) {
    c->gameObject_ = this;
    components_.push_back(c);
    Engine::get().bumpStructure();
    Engine::get().registerComponent(c.get());
}

Component& GameObject::addComponent(std::shared_ptr<Component> c) {
    attachComponent(c);
    Component& ref = *c;
    // When the hooks cannot run now, awoken_ stays false and a later runActivationHooks delivers
    // them.
    if (!Engine::get().awakeningHeld() && activeInHierarchy() && !destroyRequested_) {
        ref.awoken_ = true;
        Engine::get().noteMayStart();
        safeCall(ref, &Component::awake, "awake");
        if (ref.enabled_ && activeInHierarchy() && !ref.isDestroyed()) {
            ref.enabledCalled_ = true;
            safeCall(ref, &Component::onEnable, "onEnable");
        }
    }
    return ref;
}

GameObject* GameObject::find(std::string_view nameOrPath) {
    if (!nameOrPath.empty() && nameOrPath[0] == '/') {
        nameOrPath.remove_prefix(1);
        // An inactive match does not end the search; the next scene is tried.
        for (Scene* s : SceneManager::loadedScenes())
            if (auto* g = s->findPath(nameOrPath); g && g->activeInHierarchy()) return g;
        return nullptr;
    }
    GameObject* found = nullptr;
    forEachObject([&](GameObject& g) {
        if (g.activeInHierarchy() && g.name_ == nameOrPath && !g.isDestroyed()) {
            found = &g;
            return false;
        }
        return true;
    });
    return found;
}

// Parents are visited before their children, and one false unwinds every level and skips the
// remaining scenes. The child lists are walked in place, so visit must not add, remove or move
// objects.
void forEachObject(const std::function<bool(GameObject&)>& visit) {
    std::function<bool(GameObject&)> walk = [&](GameObject& g) {
        if (!visit(g)) return false;
        for (auto& c : g.children())
            if (!walk(*c)) return false;
        return true;
    };
    for (Scene* s : SceneManager::loadedScenes())
        for (auto& r : s->roots())
            if (!walk(*r)) return;
}

void destroy(GameObject* obj) {
    if (!alive(obj) || obj->destroyRequested_) return;
    // Makes a repeated request return early, and keeps activation hooks from starting on the
    // object.
    obj->destroyRequested_ = true;
    // Passes that skip doomed objects (drawing, hit-testing) see it at once.
    Engine::get().bumpStructure();
    Engine::get().requestDestroy(obj->shared_from_this());
}

void destroy(Component* c) {
    if (!alive(c)) return;
    // Every object refers to its Transform by a plain pointer that transform() dereferences
    // unchecked.
    if (dynamic_cast<Transform*>(c)) {
        log::error("A Transform cannot be destroyed; destroy its object instead", c);
        return;
    }
    Engine::get().requestDestroy(c->shared_from_this());
}

void dontDestroyOnLoad(GameObject* obj) {
    if (!alive(obj)) return;
    if (obj->parent()) {
        log::warning("Only root objects can be kept across scene changes: " + obj->name(), obj);
        return;
    }
    Scene& keep = Engine::get().persistentScene();
    if (obj->scene() == &keep) return;
    std::shared_ptr<GameObject> self;
    auto& roots = obj->scene()->roots_;
    auto it = std::find_if(roots.begin(), roots.end(), [obj](auto& p) { return p.get() == obj; });
    if (it == roots.end()) return;
    // Holds the object while it is in neither list. Its subtree follows without further work,
    // since children ask their root for the scene, and no hooks run because activity does not
    // change.
    self = *it;
    roots.erase(it);
    obj->scene_ = &keep;
    keep.roots_.push_back(self);
    Engine::get().bumpStructure();
}

}  // namespace engine
