/*
 * Carries a component's enabled state and passes its routines and delayed calls to the running
 * engine's scheduler. Switching enabled updates the engine's bookkeeping first, then runs the
 * matching hook if the component is awake on an active object. Routine and delayed-call requests
 * are checked here, and a refused one is logged and leaves nothing scheduled.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Transform.h"

namespace engine {

const TypeInfo& Component::staticType() {
    static TypeInfo& info = TypeRegistry::add("Component", typeid(Component));
    return info;
}

// Without a running engine the order stays 0, and registerComponent gives the real number later.
Component::Component() : creationOrder_(Engine::current() ? Engine::get().nextCreationOrder() : 0) {}
Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
// Copes with a component not yet attached, which the error path of startRoutine relies on.
std::string Component::objectName() const { return gameObject_ ? gameObject_->name() : std::string(); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (auto* e = Engine::current()) {
        e->bumpStructure();
        if (on && !started_) e->noteMayStart();
    }
    // Before awake only the flag and the bookkeeping above change; no hook runs from here.
    if (!gameObject_ || !awoken_ || !gameObject_->activeInHierarchy()) return;
    try {
        if (on && !enabledCalled_) {
            // Set before the hook runs: if onEnable calls setEnabled(false), the nested call sees
            // true and still runs onDisable.
            enabledCalled_ = true;
            onEnable();
        } else if (!on && enabledCalled_) {
            enabledCalled_ = false;
            onDisable();
        }
    } catch (const std::exception& ex) {
        log::error(std::string("Exception in enable hook of ") + typeInfo().name + ": " + ex.what(), this);
    }
}

// Only components that override update need the update pass.
void Component::update() { updatesNothing_ = true; }

RoutineHandle Component::startRoutine(Routine routine) {
    if (!gameObject_ || !gameObject_->activeInHierarchy()) {
        log::error("Routine couldn't be started because the object '" + objectName() + "' is inactive", this);
        return {};
    }
    return Engine::get().scheduler().start(*this, std::move(routine));
}
void Component::stopRoutine(RoutineHandle& h) {
    // Id 0 marks an empty handle, so a second stop does nothing.
    if (h.id) Engine::get().scheduler().stop(h.id);
    h = {};
}
void Component::stopAllRoutines() { Engine::get().scheduler().stopAll(*this); }

void Component::invoke(std::string_view method, float delay) { invokeRepeating(method, delay, 0); }
void Component::invokeRepeating(std::string_view method, float delay, float repeat) {
    // The name is looked up now, so an unknown method fails at the request and not when the delay
    // ends.
    if (!typeInfo().findMethod(method)) {
        log::error("Trying to Invoke method: " + typeInfo().name + "." + std::string(method) + " couldn't be called.", this);
        return;
    }
    Engine::get().scheduler().invoke(*this, std::string(method), delay, repeat);
}
void Component::cancelInvoke(std::string_view method) { Engine::get().scheduler().cancelInvoke(*this, method); }
void Component::cancelInvoke() { Engine::get().scheduler().cancelInvoke(*this, {}); }
bool Component::isInvoking(std::string_view method) const { return Engine::get().scheduler().isInvoking(*this, method); }
bool Component::isInvoking() const { return Engine::get().scheduler().isInvoking(*this, {}); }

}  // namespace engine
