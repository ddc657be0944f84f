#pragma once
// The scene's event system: while one is enabled in an active object, every
// pointer of engine::Input (each touch; finger 0 is also the mouse) is
// hit-tested against the UI and its handlers are called in Phase::Events.
// Routing rules are written in PointerDispatcher.h.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

template <class T> class TypeBuilder;
class GameObject;

class EventSystem : public Component {
    SR_COMPONENT(EventSystem)
public:
    // Pixels a pointer must travel from its press before a drag begins.
    int pixelDragThreshold = 10;
    // Seconds (unscaled) within which presses on the same object count as
    // one more click.
    float multiClickTime = 0.3f;

    // The latest enabled event system, or null.
    static EventSystem* current();

    // Whether the pointer (finger id; -1: any pointer that is down) is over
    // a UI graphic that takes pointer hits.
    bool isPointerOverGameObject(int pointerId = -1) const;
    // The object under a screen point (topmost hit), or null.
    GameObject* raycast(Vec2 screenPx) const;

    void onEnable() override;
    void onDisable() override;
    static void describe(TypeBuilder<EventSystem>& t);
};

}  // namespace engine
