/*
 * Funnels pointer clicks, scene calls and calls from code into press(), which invokes onClick only
 * while the control is interactable and otherwise drops the request.
 */
#include "engine/ui/Button.h"

#include "engine/core/TypeBuilder.h"

namespace engine {

SR_REGISTER(Button, Selectable, "Button") { Button::describe(t); }

void Button::describe(TypeBuilder<Button>& t) { t.field("onClick", &Button::onClick).method("Press", &Button::Press); }

void Button::onPointerClick(PointerEventData&) { press(); }
void Button::press() {
    if (!isInteractable()) return;
    onClick.invoke();
}

}  // namespace engine
