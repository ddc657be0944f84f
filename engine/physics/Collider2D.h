#pragma once
// A 2D trigger shape. Colliders take part in the contact pass while they are
// enabled on an object active in the hierarchy; a pair overlapping with at
// least one trigger among them is a contact. Enter and exit are delivered to
// every component of both objects (see Physics2D.h for the rules).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Physics2D;

class Collider2D : public Component {
    SR_COMPONENT(Collider2D)
public:
    ~Collider2D() override;

    // Scene-bindable settings.
    bool isTrigger = false;
    // Shift of the shape's centre from the object's position, in local units
    // (multiplied by the object's world scale).
    Vec2 offset{};

    // The shape's world box (axis aligned; nothing is ever rotated).
    virtual Rect worldBounds() const = 0;
    // Whether the last contact pass found this collider in contact with other.
    bool isTouching(const Collider2D& other) const;

    // Subclasses overriding these must call them.
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class Physics2D;
    std::size_t slot_ = static_cast<std::size_t>(-1);  // index in the live list, -1 when out
};

}  // namespace engine
