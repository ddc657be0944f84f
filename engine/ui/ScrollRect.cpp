/*
 * Moves a content transform inside a view by dragging, gliding or setting a normalized position.
 * Positions are compared in the view's local space, and moveContent turns the resulting step into
 * an anchored position. The drag handlers place the content, while update pulls it back within
 * bounds, runs the glide, measures the drag's speed and reports changes. One pointer owns a drag
 * from begin to end, and the speed measured during it feeds the glide after it.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

SR_REGISTER(ScrollRect, Component, "ScrollRect") { ScrollRect::describe(t); }

void ScrollRect::describe(TypeBuilder<ScrollRect>& t) {
    t.field("content", &ScrollRect::content)
        .field("viewport", &ScrollRect::viewport)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("movementType", &ScrollRect::movementType)
        .field("inertia", &ScrollRect::inertia)
        .field("decelerationRate", &ScrollRect::decelerationRate)
        .field("onValueChanged", &ScrollRect::onValueChanged);
}

void ScrollRect::awake() { ensureRect(transform()); }

Transform* ScrollRect::viewRect() const {
    if (Transform* v = viewport.get()) return v;
    return &transform();
}

Vec2 ScrollRect::contentViewPos() const {
    Transform* c = content.get();
    if (!c) return {0, 0};
    return viewRect()->worldToLocal(c->position());
}

void ScrollRect::bounds(Rect& view, Rect& cb) const {
    Transform* v = viewRect();
    view = v->rect();
    Transform* c = content.get();
    if (!c) {
        cb = view;
        return;
    }
    // Min and fabs keep the rectangle valid when a negative scale swaps the two corners.
    Rect wr = c->worldRect();
    Vec2 a = v->worldToLocal(Vec3{wr.x, wr.y, 0});
    Vec2 b = v->worldToLocal(Vec3{wr.xMax(), wr.yMax(), 0});
    cb = {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    // Content smaller than the view counts as view-sized around its pivot,
    // so it settles where its pivot places it.
    Vec2 pv = c->pivot();
    // With a view 100 wide, content 60 wide and pivot 0.5, the excess is 40: x moves left by 20
    // and the width becomes 100.
    if (cb.width < view.width) {
        float excess = view.width - cb.width;
        cb.x -= excess * pv.x;
        cb.width = view.width;
    }
    if (cb.height < view.height) {
        float excess = view.height - cb.height;
        cb.y -= excess * pv.y;
        cb.height = view.height;
    }
}

Vec2 ScrollRect::clampOffset(Vec2 delta) const {
    Vec2 off{0, 0};
    if (movementType == MovementType::Unrestricted || !content) return off;
    Rect view, cb;
    bounds(view, cb);
    cb.x += delta.x;
    cb.y += delta.y;
    // The padding in bounds makes the content at least view-sized, so only one edge per axis can
    // show a gap. With a view from 0 to 100 and content from -150 to 50, the offset is +50.
    if (horizontal) {
        if (cb.xMin() > view.xMin()) off.x = view.xMin() - cb.xMin();
        else if (cb.xMax() < view.xMax()) off.x = view.xMax() - cb.xMax();
    }
    if (vertical) {
        if (cb.yMin() > view.yMin()) off.y = view.yMin() - cb.yMin();
        else if (cb.yMax() < view.yMax()) off.y = view.yMax() - cb.yMax();
    }
    return off;
}

void ScrollRect::moveContent(Vec2 d) {
    Transform* c = content.get();
    if (!c || (d.x == 0 && d.y == 0)) return;
    ensureRect(*c);
    Vec3 vs = viewRect()->lossyScale();
    Vec3 ps = c->parent() ? c->parent()->lossyScale() : Vec3::one();
    // The step is scaled from view to parent units: 10 under view scale 2 and parent scale 1
    // becomes 20. A zero parent scale gives no movement instead of an infinite one.
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    Vec2 local{div(d.x * vs.x, ps.x), div(d.y * vs.y, ps.y)};
    c->setAnchoredPosition(c->anchoredPosition() + local);
}

void ScrollRect::onInitializePotentialDrag(PointerEventData& e) {
    // A press stops a running glide, but a second finger must not disturb a drag in progress.
    if (dragging_ && e.pointerId != dragPointer_) return;
    velocity_ = {0, 0};
}

void ScrollRect::onBeginDrag(PointerEventData& e) {
    if (dragging_ || !content) return;
    Vec2 local;
    if (!RectTransformUtility::screenPointToLocalPointInRectangle(*viewRect(), e.position, local)) return;
    dragging_ = true;
    dragPointer_ = e.pointerId;
    // Measured from the press, so the threshold's travel is not lost.
    RectTransformUtility::screenPointToLocalPointInRectangle(*viewRect(), e.pressPosition, pointerStartLocal_);
    contentStartView_ = contentViewPos();
    velocity_ = {0, 0};
}

void ScrollRect::onDrag(PointerEventData& e) {
    if (!dragging_ || e.pointerId != dragPointer_ || !content) return;
    Vec2 local;
    if (!RectTransformUtility::screenPointToLocalPointInRectangle(*viewRect(), e.position, local)) return;
    Vec2 now = contentViewPos();
    // The target is computed from the drag's start, not from the last frame, so errors don't add
    // up and a pointer that went past the bounds must come back before the content follows.
    Vec2 target = contentStartView_ + (local - pointerStartLocal_);
    if (!horizontal) target.x = now.x;
    if (!vertical) target.y = now.y;
    Vec2 move = target - now;
    // Corrected before it is applied, so the content doesn't overshoot and snap back.
    move += clampOffset(move);
    moveContent(move);
}

// The velocity is kept here, since update starts the glide from it.
void ScrollRect::onEndDrag(PointerEventData& e) {
    if (e.pointerId != dragPointer_) return;
    dragging_ = false;
    dragPointer_ = -1;
}

void ScrollRect::onDisable() {
    dragging_ = false;
    dragPointer_ = -1;
    velocity_ = {0, 0};
    // Without this, the first update after enabling would compare against a position from before
    // the pause.
    havePrev_ = false;
}

void ScrollRect::update() {
    if (!content) return;
    const float dt = Time::unscaledDeltaTime();
    if (!dragging_) {
        Vec2 off = clampOffset({0, 0});
        if (off.x != 0 || off.y != 0) {
            // Content changed size or was moved by code: back within bounds.
            moveContent(off);
            if (off.x != 0) velocity_.x = 0;
            if (off.y != 0) velocity_.y = 0;
        }
        if (inertia && dt > 0 && (velocity_.x != 0 || velocity_.y != 0)) {
            // The power of dt makes the slowdown independent of frame rate: at 0.135, a speed of
            // 1000 is about 367 after half a second.
            float k = std::pow(decelerationRate, dt);
            velocity_ = velocity_ * k;
            // Exponential decay never reaches zero by itself, so speeds below 1 unit per second
            // are cut off.
            if (std::fabs(velocity_.x) < 1) velocity_.x = 0;
            if (std::fabs(velocity_.y) < 1) velocity_.y = 0;
            Vec2 move = velocity_ * dt;
            if (!horizontal) move.x = 0;
            if (!vertical) move.y = 0;
            Vec2 o = clampOffset(move);
            // A correction means an edge was reached, so the glide ends on that axis only.
            if (o.x != 0) velocity_.x = 0;
            if (o.y != 0) velocity_.y = 0;
            moveContent(move + o);
        } else if (!inertia) {
            velocity_ = {0, 0};
        }
    }
    Vec2 pos = contentViewPos();
    if (dragging_ && inertia && dt > 0 && havePrev_) {
        Vec2 v = (pos - prevContentView_) / dt;
        // Blending smooths out uneven frames: a 0.02 s frame counts for 0.2, and frames of 0.1 s
        // or longer replace the old velocity.
        velocity_ = lerp(velocity_, v, std::min(1.0f, dt * 10));
    }
    // Comparing with the previous update also catches moves made by code; the first update only
    // records a position.
    if (havePrev_ && !nearlyEqual(pos, prevContentView_)) onValueChanged.invoke(normalizedPosition());
    prevContentView_ = pos;
    havePrev_ = true;
}

Vec2 ScrollRect::normalizedPosition() const {
    Rect view, cb;
    bounds(view, cb);
    auto axis = [](float vMin, float vSize, float cMin, float cSize) {
        float hidden = cSize - vSize;
        // Nothing is hidden, so dividing would be meaningless; the answer is one end or the other.
        if (hidden <= 0.0001f) return vMin > cMin ? 1.0f : 0.0f;
        // View from 0 to 100 and content 300 wide at -50: 50 / 200 gives 0.25.
        return (vMin - cMin) / hidden;
    };
    return {axis(view.x, view.width, cb.x, cb.width), axis(view.y, view.height, cb.y, cb.height)};
}

void ScrollRect::setNormalizedPosition(Vec2 p) {
    setHorizontalNormalizedPosition(p.x);
    setVerticalNormalizedPosition(p.y);
}

void ScrollRect::setHorizontalNormalizedPosition(float v) {
    Rect view, cb;
    bounds(view, cb);
    float hidden = cb.width - view.width;
    // Inverse of normalizedPosition: 0.25 with 200 hidden puts the content's left edge 50 before
    // the view's.
    moveContent({(view.x - v * hidden) - cb.x, 0});
    velocity_.x = 0;
}

void ScrollRect::setVerticalNormalizedPosition(float v) {
    Rect view, cb;
    bounds(view, cb);
    float hidden = cb.height - view.height;
    moveContent({0, (view.y - v * hidden) - cb.y});
    velocity_.y = 0;
}

}  // namespace engine
