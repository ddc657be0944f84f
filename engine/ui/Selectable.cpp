#include "engine/ui/Selectable.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/Graphic.h"

namespace engine {

SR_REGISTER(Selectable, Component, "Selectable") { Selectable::describe(t); }

void Selectable::describe(TypeBuilder<Selectable>& t) {
    t.field("interactable", &Selectable::interactable_)
        .field("targetGraphic", &Selectable::targetGraphic)
        .field("transition", &Selectable::transition);
}

void Selectable::setInteractable(bool on) { interactable_ = on; }
Selectable::State Selectable::currentState() const { return State::Normal; }
void Selectable::onPointerDown(PointerEventData&) {}
void Selectable::onPointerUp(PointerEventData&) {}
void Selectable::onPointerEnter(PointerEventData&) {}
void Selectable::onPointerExit(PointerEventData&) {}
void Selectable::awake() {}
void Selectable::onEnable() {}
void Selectable::onDisable() {}
void Selectable::applyState() {}

}  // namespace engine
