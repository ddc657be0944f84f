/*
 * Turns trigger callbacks into label text, reacting only to colliders whose object carries a
 * DemoDraggable.
 */
#include "engine/harness/demo/DemoDropZone.h"

#include "engine/core/TypeBuilder.h"
#include "engine/harness/demo/DemoDraggable.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Text.h"

namespace engine {

SR_REGISTER(DemoDropZone, Component, "DemoDropZone") { t.field("statusLabel", &DemoDropZone::statusLabel); }

void DemoDropZone::onTriggerEnter2D(Collider2D& other) {
    if (other.getComponent<DemoDraggable>() && statusLabel) statusLabel->setText("The box is in the square");
}

// Physics2D delivers a pass's exits before its enters, so when both happen in one pass the enter
// text stays.
void DemoDropZone::onTriggerExit2D(Collider2D& other) {
    if (other.getComponent<DemoDraggable>() && statusLabel) statusLabel->setText("The box left the square");
}

}  // namespace engine
