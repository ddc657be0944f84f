#include "engine/harness/demo/DemoDraggable.h"

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

SR_REGISTER(DemoDraggable, Component, "DemoDraggable") {}

namespace {
Vec3 pointerWorld(const PointerEventData& e, float z) {
    Vec3 w = Camera::main().screenToWorldPoint(e.position);
    w.z = z;
    return w;
}
}  // namespace

void DemoDraggable::onBeginDrag(PointerEventData& e) {
    // Measured from where the finger went down, so the jump of the drag
    // threshold does not shift the box.
    PointerEventData press = e;
    press.position = e.pressPosition;
    Vec3 at = transform().position();
    grabOffset_ = at - pointerWorld(press, at.z);
    dragging_ = true;
    onDrag(e);
}

void DemoDraggable::onDrag(PointerEventData& e) {
    if (!dragging_) return;
    Vec3 at = transform().position();
    transform().setPosition(pointerWorld(e, at.z) + grabOffset_);
}

void DemoDraggable::onEndDrag(PointerEventData& e) {
    onDrag(e);
    dragging_ = false;
}

}  // namespace engine
