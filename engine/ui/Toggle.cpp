/*
 * Keeps a flag, flipped by clicks or set by code, and mirrors it in a graphic's alpha. Both routes
 * go through set(), which ignores an unchanged state, then stores, redraws and notifies in that
 * order, so a listener already sees the new state.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/Graphic.h"

namespace engine {

SR_REGISTER(Toggle, Selectable, "Toggle") { Toggle::describe(t); }

void Toggle::describe(TypeBuilder<Toggle>& t) {
    t.field("isOn", &Toggle::isOn_).field("graphic", &Toggle::graphic).field("onValueChanged", &Toggle::onValueChanged);
}

void Toggle::set(bool on, bool notify) {
    if (isOn_ == on) return;
    isOn_ = on;
    updateGraphic();
    if (notify) onValueChanged.invoke(isOn_);
}
void Toggle::setIsOn(bool on) { set(on, true); }
void Toggle::setIsOnWithoutNotify(bool on) { set(on, false); }

void Toggle::onPointerClick(PointerEventData&) {
    if (!isInteractable()) return;
    setIsOn(!isOn_);
}

void Toggle::onEnable() {
    Selectable::onEnable();
    // Called directly because set() would return early here: the flag itself has not changed.
    updateGraphic();
}

void Toggle::updateGraphic() {
    // Shown through the state tint's alpha so the graphic's own colour stays.
    if (Graphic* g = graphic.get()) {
        // Starts from the current tint so that its red, green and blue survive.
        Color c = g->stateTint();
        c.a = isOn_ ? 1.0f : 0.0f;
        g->setStateTint(c);
    }
}

}  // namespace engine
