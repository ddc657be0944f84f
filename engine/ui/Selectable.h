#pragma once
// Base of the interactive controls: an interactable flag, a target graphic
// showing the state by colour tint or sprite swap, and press tracking from
// pointer events. A control that is not interactable still blocks pointers
// (its graphic stays a raycast target); it just ignores them.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {

class Graphic;
class FieldContext;
template <class T> class TypeBuilder;

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
    float colorMultiplier = 1;
};

struct SpriteState {
    Sprite highlightedSprite;
    Sprite pressedSprite;
    Sprite selectedSprite;
    Sprite disabledSprite;
};

void readField(const nlohmann::json& j, ColorBlock& out, FieldContext& ctx);
void readField(const nlohmann::json& j, SpriteState& out, FieldContext& ctx);

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
    SR_COMPONENT(Selectable)
public:
    enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2 };
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable() const { return interactable_; }
    void setInteractable(bool on);

    // Scene-bindable settings. Without a target graphic the object's own
    // Graphic is used (looked up at awake).
    Ref<Graphic> targetGraphic;
    Transition transition = Transition::ColorTint;
    // Colour tint per state, and sprites per state (the normal sprite is the
    // image's own). Scene files bind them as objects:
    //   "colors": {"normalColor": [r,g,b,a], "pressedColor": .., "colorMultiplier": 1}
    //   "spriteState": {"pressedSprite": "name", "disabledSprite": "name"}
    ColorBlock colors;
    SpriteState spriteState;

    State currentState() const;
    bool isPressed() const { return pressed_ && interactable_; }
    bool isPointerInside() const { return inside_; }
    // Interactable, enabled and in an active object.
    bool isInteractable() const { return interactable_ && isActiveAndEnabled(); }

    void onPointerDown(PointerEventData& e) override;
    void onPointerUp(PointerEventData& e) override;
    void onPointerEnter(PointerEventData& e) override;
    void onPointerExit(PointerEventData& e) override;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    static void describe(TypeBuilder<Selectable>& t);

protected:
    // Pushes the current state onto the target graphic.
    void applyState();

private:
    bool interactable_ = true;
    bool pressed_ = false;
    bool inside_ = false;
    int pressPointer_ = -1;
};

}  // namespace engine
