/*
 * Exposes the drag and multi-click settings and answers pointer queries by forwarding them to
 * UiRuntime and its dispatcher. A component registers while enabled; without a runtime the queries
 * return null or false.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/PointerDispatcher.h"
#include "engine/ui/UiRuntime.h"

namespace engine {

SR_REGISTER(EventSystem, Component, "EventSystem") { EventSystem::describe(t); }

void EventSystem::describe(TypeBuilder<EventSystem>& t) {
    t.field("pixelDragThreshold", &EventSystem::pixelDragThreshold).field("multiClickTime", &EventSystem::multiClickTime);
}

EventSystem* EventSystem::current() {
    auto* rt = UiRuntime::find();
    return rt ? rt->currentEventSystem() : nullptr;
}

void EventSystem::onEnable() { UiRuntime::ensure().registerEventSystem(this); }
void EventSystem::onDisable() {
    if (auto* rt = UiRuntime::find()) rt->unregisterEventSystem(this);
}

bool EventSystem::isPointerOverGameObject(int pointerId) const {
    auto* rt = UiRuntime::find();
    if (!rt) return false;
    auto& d = rt->dispatcher();
    // A non-negative id is asked about directly, whether or not that pointer is down; a negative
    // id checks just the pointers that are down.
    if (pointerId >= 0) return d.isOverUi(pointerId);
    for (int id : d.pointersDown())
        if (d.isOverUi(id)) return true;
    return false;
}

GameObject* EventSystem::raycast(Vec2 px) const {
    auto* rt = UiRuntime::find();
    return rt ? rt->raycast(px) : nullptr;
}

}  // namespace engine
