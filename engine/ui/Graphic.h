#pragma once
// Base of everything drawn on a canvas: a colour (tint and alpha), whether it
// takes pointer hits, and how far its hit area reaches past its rectangle.
// The renderer reads the public state; hit-testing lives in the event system.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Vec4.h"

namespace engine {

class Canvas;
template <class T> class TypeBuilder;

class Graphic : public Component {
    SR_COMPONENT(Graphic)
public:
    // Colour set by game code and scene files (tweens fade it).
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    // Multiplier a Selectable applies for its state (pressed, disabled...);
    // kept apart so a state change never overwrites the game's colour.
    Color stateTint() const { return stateTint_; }
    void setStateTint(Color c) { stateTint_ = c; }
    // What the renderer draws: colour x state tint.
    Color drawColor() const;

    // Scene-bindable settings.
    bool raycastTarget = true;
    // Insets of the hit area from the rectangle in canvas units: left,
    // bottom, right, top as x, y, z, w; negative values enlarge it.
    Vec4 raycastPadding;
    std::string material;  // material slot by name; empty: the default

    // The rectangle hit-testing uses, in world space (padding applied).
    Rect hitRectWorld() const;
    // The canvas this graphic draws on (nearest Canvas ancestor), or null.
    Canvas* canvas() const;

    void awake() override;
    static void describe(TypeBuilder<Graphic>& t);

private:
    Color color_{1, 1, 1, 1};
    Color stateTint_{1, 1, 1, 1};
};

}  // namespace engine
