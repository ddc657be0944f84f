/*
 * Holds the colour and hit-area logic shared by canvas graphics: the drawn colour is the game's
 * colour times the state tint, channel by channel, and the hit area is the world rectangle with
 * its padding applied.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

SR_REGISTER(Graphic, Component, "Graphic") { Graphic::describe(t); }

void Graphic::describe(TypeBuilder<Graphic>& t) {
    t.field("color", &Graphic::color_)
        .field("raycastTarget", &Graphic::raycastTarget)
        .field("raycastPadding", &Graphic::raycastPadding)
        .field("material", &Graphic::material);
}

void Graphic::awake() { ensureRect(transform()); }

Color Graphic::drawColor() const {
    return {color_.r * stateTint_.r, color_.g * stateTint_.g, color_.b * stateTint_.b, color_.a * stateTint_.a};
}

Rect Graphic::hitRectWorld() const {
    Rect r = transform().worldRect();
    Vec3 s = transform().lossyScale();
    // Padding is in canvas units, so it is scaled to world units first. At scale 0.02 a left
    // padding of -10 moves the left edge out by 0.2 and widens the area by 0.2.
    float l = raycastPadding.x * s.x, b = raycastPadding.y * s.y;
    float rr = raycastPadding.z * s.x, tp = raycastPadding.w * s.y;
    return {r.x + l, r.y + b, r.width - l - rr, r.height - b - tp};
}

Canvas* Graphic::canvas() const { return gameObject().getComponentInParent<Canvas>(); }

}  // namespace engine
