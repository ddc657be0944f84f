#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

SR_REGISTER(BoxCollider2D, Collider2D, "BoxCollider2D") { t.field("size", &BoxCollider2D::size); }

Rect BoxCollider2D::worldBounds() const {
    const Transform& t = transform();
    Vec3 p = t.position();
    Vec3 s = t.lossyScale();
    float cx = p.x + offset.x * s.x;
    float cy = p.y + offset.y * s.y;
    // A mirrored scale flips the box onto itself; it stays the same box.
    float w = std::abs(size.x * s.x);
    float h = std::abs(size.y * s.y);
    return {cx - w / 2, cy - h / 2, w, h};
}

}  // namespace engine
