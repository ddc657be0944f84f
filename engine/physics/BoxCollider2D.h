#pragma once
// An axis-aligned box: `size` and `offset` are in the object's local units
// and scale with its world scale (lossyScale). The box is centred at the
// object's world position (a rectangle's pivot) + offset x scale.
#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
    SR_COMPONENT(BoxCollider2D)
public:
    Vec2 size{1, 1};

    Rect worldBounds() const override;
};

}  // namespace engine
