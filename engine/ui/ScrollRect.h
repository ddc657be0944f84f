#pragma once
// A scroll view: dragging moves `content` inside `viewport` along the
// enabled axes, kept within the content's bounds (the content never leaves
// a gap at an edge; content smaller than the viewport stays where its pivot
// puts it). Disabling the component stops a drag and any glide; enabling it
// again lets drags through. With inertia the content glides on after a drag
// and slows down by decelerationRate per second (unscaled time).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Transform;
template <class T> class TypeBuilder;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
    SR_COMPONENT(ScrollRect)
public:
    // Elastic behaves as Clamped: the content is held at its bounds.
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    // Scene-bindable settings.
    Ref<Transform> content;
    Ref<Transform> viewport;  // null: this object's rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    bool inertia = true;
    float decelerationRate = 0.135f;
    UIEvent<Vec2> onValueChanged;  // normalized position after a move

    // 0..1 per axis: 0 shows the left/bottom end, 1 the right/top end.
    Vec2 normalizedPosition() const;
    void setNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void setHorizontalNormalizedPosition(float v);
    void setVerticalNormalizedPosition(float v);
    Vec2 velocity() const { return velocity_; }
    void setVelocity(Vec2 v) { velocity_ = v; }
    void stopMovement() { velocity_ = {0, 0}; }
    bool dragging() const { return dragging_; }

    void onInitializePotentialDrag(PointerEventData& e) override;
    void onBeginDrag(PointerEventData& e) override;
    void onDrag(PointerEventData& e) override;
    void onEndDrag(PointerEventData& e) override;

    void awake() override;
    void update() override;
    void onDisable() override;
    static void describe(TypeBuilder<ScrollRect>& t);

private:
    Transform* viewRect() const;
    // Content and view bounds in the view's local space.
    void bounds(Rect& view, Rect& contentBounds) const;
    // How far the content must move (view space) to sit within bounds.
    Vec2 clampOffset(Vec2 delta) const;
    // Moves the content by a view-space delta.
    void moveContent(Vec2 viewDelta);
    Vec2 contentViewPos() const;  // content pivot position in view space

    bool dragging_ = false;
    int dragPointer_ = -1;
    Vec2 pointerStartLocal_;
    Vec2 contentStartView_;
    Vec2 velocity_;
    Vec2 prevContentView_;
    bool havePrev_ = false;
};

}  // namespace engine
