#pragma once
// Scene objects: a name, a tag, an active flag, a parent and ordered
// children, and components (the first is always its Transform).
//
// Lifecycle: an object's components get awake() the first time the object is
// active in the hierarchy (at scene load, inside instantiate under an active
// parent, when added to an active object, or at first activation), onEnable()
// right after it and at every re-activation, start() before their first
// update. Destroy is a request: the object keeps running and is still found
// until the end of the frame; then it and its subtree are gone and every Ref
// to them reads null.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
class Transform;
class Scene;
class GameObject;

// Engine-internal: run the creation/enable hooks of a subtree that has not
// had them yet (after a scene file or template has been built), and the
// disable hooks of one that left the hierarchy.
void runActivationHooks(GameObject& go);
void runDeactivationHooks(GameObject& go);

class GameObject : public Object {
public:
    // Creates an active object at the root of the active scene, or under
    // parent (local position 0, scale 1). Hooks of components added later run
    // at once when the object is active in the hierarchy.
    static GameObject& create(std::string name, GameObject* parent = nullptr);
    // The same in a given scene (parent null).
    static GameObject& createIn(Scene& scene, std::string name);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    std::string objectName() const override { return name_; }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }

    bool activeSelf() const { return activeSelf_; }
    // Kept up to date on every change of this object's or an ancestor's
    // active flag and on reparenting, so asking costs nothing per frame.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);

    Transform& transform() const { return *transform_; }
    GameObject* parent() const { return parent_; }
    Scene* scene() const;
    const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    GameObject* child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    // Path lookup below this object: "A/B/C" (inactive children included).
    GameObject* findChild(std::string_view path) const;
    // "/"-separated path from the scene root, for messages.
    std::string path() const;

    // Moves under newParent (null: the root of this object's scene). With
    // keepWorld the world position and scale stay; without it the local
    // position becomes 0 and the scale 1.
    void setParent(GameObject* newParent, bool keepWorld = true);
    int siblingIndex() const;
    void setSiblingIndex(int index);

    template <class T, class... A>
    T& addComponent(A&&... args);
    Component& addComponent(std::shared_ptr<Component> c);
    template <class T> T* getComponent() const;
    template <class T> std::vector<T*> getComponents() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    // The same components in the same order, handed to visit(T&) without a
    // list; visit must not add, remove or move objects or components.
    template <class T, class F> void forEachComponentInChildren(F&& visit, bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    // Finds an active object by name across loaded scenes (kept ones
    // included), or by path when name starts with "/".
    static GameObject* find(std::string_view nameOrPath);

    bool destroyRequested() const { return destroyRequested_; }

private:
    friend class Engine;
    friend class Scene;
    friend class Component;
    friend class Transform;
    friend void runActivationHooks(GameObject&);
    friend void runDeactivationHooks(GameObject&);
    friend void destroy(GameObject*);
    friend void dontDestroyOnLoad(GameObject*);
    explicit GameObject(std::string name);
    static std::shared_ptr<GameObject> make(std::string name);
    void attachComponent(const std::shared_ptr<Component>& c);
    void detachFromParent(std::shared_ptr<GameObject>& self);
    // Recomputes the cached active-in-hierarchy state of this subtree below a
    // parent whose state is parentActive (before any hook runs).
    void refreshActiveInHierarchy(bool parentActive);

    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    // Components registered here and not started yet (an activation that
    // finds none has nothing new for the start pass).
    std::uint32_t unstartedComponents_ = 0;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // for roots; children ask their root
    Transform* transform_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
};

// Requests destruction at the end of the frame (null and repeated requests
// are ignored). A component alone can be destroyed too.
void destroy(GameObject* obj);
void destroy(Component* c);
// Keeps a root object (and its subtree) across scene changes.
void dontDestroyOnLoad(GameObject* obj);

}  // namespace engine

#include "engine/core/Component.h"

namespace engine {

template <class T, class... A>
T& GameObject::addComponent(A&&... args) {
    auto c = std::make_shared<T>(std::forward<A>(args)...);
    T& ref = *c;
    addComponent(std::static_pointer_cast<Component>(c));
    return ref;
}
template <class T>
T* GameObject::getComponent() const {
    for (auto& c : components_)
        if (auto* p = dynamic_cast<T*>(c.get()); p && !c->isDestroyed()) return p;
    return nullptr;
}
template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* p = dynamic_cast<T*>(c.get()); p && !c->isDestroyed()) out.push_back(p);
    return out;
}
template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* p = getComponent<T>()) return p;
    for (auto& ch : children_)
        if (auto* p = ch->getComponentInChildren<T>(includeInactive)) return p;
    return nullptr;
}
template <class T, class F>
void GameObject::forEachComponentInChildren(F&& visit, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
        if (auto* p = dynamic_cast<T*>(c.get()); p && !c->isDestroyed()) visit(*p);
    for (auto& ch : children_) ch->template forEachComponentInChildren<T>(visit, includeInactive);
}
template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    forEachComponentInChildren<T>([&out](T& p) { out.push_back(&p); }, includeInactive);
    return out;
}
template <class T>
T* GameObject::getComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (g->activeInHierarchy())
            if (auto* p = g->getComponent<T>()) return p;
    return nullptr;
}

}  // namespace engine
