#pragma once
// A UI rectangle the player can drag around the demo scene: it keeps the
// point where it was grabbed under the finger.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {

class DemoDraggable : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
    SR_COMPONENT(DemoDraggable)
public:
    bool dragging() const { return dragging_; }

    void onBeginDrag(PointerEventData& e) override;
    void onDrag(PointerEventData& e) override;
    void onEndDrag(PointerEventData& e) override;

private:
    Vec3 grabOffset_{};  // object position minus the pointer, in world units
    bool dragging_ = false;
};

}  // namespace engine
