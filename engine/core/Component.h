#pragma once
// A behaviour attached to a scene object. The engine calls the hooks below in
// the frame order written in Engine.cpp; see GameObject.h for when creation
// and enable hooks run.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;

class Component : public Object {
public:
    Component();
    ~Component() override;

    static const TypeInfo& staticType();
    virtual const TypeInfo& typeInfo() const { return staticType(); }

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    std::string objectName() const override;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // --- hooks -------------------------------------------------------------
    virtual void awake() {}        // once, the first time the object is active in the hierarchy
    virtual void onEnable() {}     // right after awake, and at every re-activation
    virtual void start() {}        // once, before the first update
    virtual void update();         // every frame, also at time scale 0
    virtual void onDisable() {}    // on deactivation and before destruction
    virtual void onDestroy() {}
    virtual void onApplicationPause(bool paused) {}
    virtual void onApplicationQuit() {}
    virtual void onTriggerEnter2D(Collider2D& other) {}
    virtual void onTriggerExit2D(Collider2D& other) {}

    // --- routines hosted by this component ----------------------------------
    // Runs the routine synchronously up to its first wait. It stops when this
    // component's object is deactivated or destroyed.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle& handle);  // idempotent; clears the handle
    void stopAllRoutines();

    // --- delayed calls by method name (game time) ----------------------------
    void invoke(std::string_view method, float delaySeconds);
    void invokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
    void cancelInvoke(std::string_view method);
    void cancelInvoke();
    bool isInvoking(std::string_view method) const;
    bool isInvoking() const;

    // --- lookups (forwarded to the object) ----------------------------------
    template <class T> T* getComponent() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;
    template <class T> std::vector<T*> getComponents() const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;

    // Engine bookkeeping (public for the engine's own modules).
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    std::uint64_t creationOrder() const { return creationOrder_; }

private:
    friend class GameObject;
    friend class Engine;
    friend void runActivationHooks(GameObject&);
    friend void runDeactivationHooks(GameObject&);
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable ran and onDisable has not yet
    bool updatesNothing_ = false; // ran the empty update: the update pass leaves it out
    std::uint64_t creationOrder_ = 0;
    std::uint64_t registration_ = 0;  // place in the engine's update order
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
inline bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !isDestroyed();
}
template <class T> T* Component::getComponent() const { return gameObject_->getComponent<T>(); }
template <class T> T* Component::getComponentInChildren(bool inc) const { return gameObject_->getComponentInChildren<T>(inc); }
template <class T> T* Component::getComponentInParent() const { return gameObject_->getComponentInParent<T>(); }
template <class T> std::vector<T*> Component::getComponents() const { return gameObject_->getComponents<T>(); }
template <class T> std::vector<T*> Component::getComponentsInChildren(bool inc) const {
    return gameObject_->getComponentsInChildren<T>(inc);
}
}  // namespace engine
