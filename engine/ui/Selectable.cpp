/*
 * Tracks whether a control is pressed, hovered or disabled and shows that on its target graphic.
 * Pointer events and enable changes update a few flags, currentState derives the state from them,
 * and applyState pushes it out as a tint or a sprite. Code that changes a flag must call
 * applyState afterwards, or the graphic keeps its old look.
 */
#include "engine/ui/Selectable.h"

#include <nlohmann/json.hpp>

#include "engine/core/TypeBuilder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {

SR_REGISTER(Selectable, Component, "Selectable") { Selectable::describe(t); }

void Selectable::describe(TypeBuilder<Selectable>& t) {
    t.field("interactable", &Selectable::interactable_)
        .field("targetGraphic", &Selectable::targetGraphic)
        .field("transition", &Selectable::transition)
        .field("colors", &Selectable::colors)
        .field("spriteState", &Selectable::spriteState);
}

void readField(const nlohmann::json& j, ColorBlock& out, FieldContext& ctx) {
    if (!j.is_object()) ctx.fail("expected an object of state colours");
    // Starts from defaults, so keys left out of the object get default values, not those already
    // in out.
    ColorBlock c;
    if (j.contains("normalColor")) readField(j["normalColor"], c.normalColor, ctx);
    if (j.contains("highlightedColor")) readField(j["highlightedColor"], c.highlightedColor, ctx);
    if (j.contains("pressedColor")) readField(j["pressedColor"], c.pressedColor, ctx);
    if (j.contains("selectedColor")) readField(j["selectedColor"], c.selectedColor, ctx);
    if (j.contains("disabledColor")) readField(j["disabledColor"], c.disabledColor, ctx);
    if (j.contains("colorMultiplier")) readField(j["colorMultiplier"], c.colorMultiplier, ctx);
    out = c;
}

void readField(const nlohmann::json& j, SpriteState& out, FieldContext& ctx) {
    if (!j.is_object()) ctx.fail("expected an object of state sprites");
    // As with the colours, a missing key clears that sprite.
    SpriteState s;
    if (j.contains("highlightedSprite")) readField(j["highlightedSprite"], s.highlightedSprite, ctx);
    if (j.contains("pressedSprite")) readField(j["pressedSprite"], s.pressedSprite, ctx);
    if (j.contains("selectedSprite")) readField(j["selectedSprite"], s.selectedSprite, ctx);
    if (j.contains("disabledSprite")) readField(j["disabledSprite"], s.disabledSprite, ctx);
    out = s;
}

void Selectable::setInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    // Drops the press, so enabling the control again under a held finger doesn't show it pressed.
    if (!on) pressed_ = false;
    applyState();
}

Selectable::State Selectable::currentState() const {
    if (!interactable_) return State::Disabled;
    // A press shows only while the pointer is inside: sliding out gives Normal, sliding back gives
    // Pressed again.
    if (pressed_ && inside_) return State::Pressed;
    if (inside_) return State::Highlighted;
    return State::Normal;
}

void Selectable::onPointerDown(PointerEventData& e) {
    // The first pointer owns the press; later ones are ignored until it is lifted.
    if (!isInteractable() || pressed_) return;
    pressed_ = true;
    pressPointer_ = e.pointerId;
    applyState();
}

void Selectable::onPointerUp(PointerEventData& e) {
    // Another finger's release, or one arriving after the press was dropped, changes nothing.
    if (!pressed_ || e.pointerId != pressPointer_) return;
    pressed_ = false;
    pressPointer_ = -1;
    applyState();
}

void Selectable::onPointerEnter(PointerEventData&) {
    inside_ = true;
    applyState();
}

void Selectable::onPointerExit(PointerEventData&) {
    inside_ = false;
    applyState();
}

void Selectable::awake() {
    // A graphic bound beforehand takes precedence over the object's own.
    if (!targetGraphic) targetGraphic.reset(getComponent<Graphic>());
}

void Selectable::onEnable() { applyState(); }

void Selectable::onDisable() {
    // Cleared so that no press or hover from before is still shown after enabling.
    pressed_ = false;
    inside_ = false;
    pressPointer_ = -1;
    applyState();
}

void Selectable::applyState() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    State s = isActiveAndEnabled() ? currentState() : State::Normal;
    // Repeated because the line above gives Normal for an inactive object, even a non-interactable
    // one.
    if (!interactable_) s = State::Disabled;
    switch (transition) {
        case Transition::None:
            break;
        case Transition::ColorTint: {
            Color c = colors.normalColor;
            if (s == State::Pressed) c = colors.pressedColor;
            else if (s == State::Highlighted) c = colors.highlightedColor;
            else if (s == State::Disabled) c = colors.disabledColor;
            float m = colors.colorMultiplier;
            // Capped at 1 per channel: 0.784 with a multiplier of 2 would be 1.568.
            g->setStateTint({std::min(1.0f, c.r * m), std::min(1.0f, c.g * m), std::min(1.0f, c.b * m), std::min(1.0f, c.a * m)});
            break;
        }
        case Transition::SpriteSwap: {
            auto* img = dynamic_cast<Image*>(g);
            if (!img) break;
            // Stays empty for Normal, which passes an empty override and so drops the previous
            // state's sprite.
            Sprite sp;
            if (s == State::Pressed) sp = spriteState.pressedSprite;
            else if (s == State::Highlighted) sp = spriteState.highlightedSprite;
            else if (s == State::Disabled) sp = spriteState.disabledSprite;
            img->setOverrideSprite(sp);
            break;
        }
    }
}

}  // namespace engine
