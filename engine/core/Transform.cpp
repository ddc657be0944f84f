/*
 * Computes positions, sizes and scales in a tree of transforms, and hands changes of the tree to
 * the owning GameObject. Rect transforms derive size and local position from their anchors and the
 * parent's rect; others use the stored local position. refreshWorld() caches the results in world_
 * and clears worldDirty_, which invalidateWorld() sets again down the subtree. Rotation plays no
 * part in the conversions.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

SR_REGISTER(Transform, Component, "Transform") {}

Transform* Transform::parent() const {
    auto* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}
void Transform::setParent(Transform* p, bool keepWorld) { gameObject().setParent(p ? &p->gameObject() : nullptr, keepWorld); }
std::size_t Transform::childCount() const { return gameObject().childCount(); }
Transform* Transform::getChild(std::size_t i) const {
    auto* c = gameObject().child(i);
    return c ? &c->transform() : nullptr;
}
int Transform::siblingIndex() const { return gameObject().siblingIndex(); }
void Transform::setSiblingIndex(int i) { gameObject().setSiblingIndex(i); }
void Transform::setAsLastSibling() {
    auto* p = gameObject().parent();
    setSiblingIndex(p ? int(p->childCount()) - 1 : 1 << 30);
}
Transform* Transform::find(std::string_view path) const {
    auto* g = gameObject().findChild(path);
    return g ? &g->transform() : nullptr;
}

Vec2 Transform::parentSize() const {
    auto* p = parent();
    if (!p || !p->isRect_) return {0, 0};
    return p->size();
}
// The parent's lower-left corner seen from its pivot: a 200 x 100 parent with pivot (0.5, 0.5)
// gives (-100, -50).
Vec2 Transform::parentPivotOffset() const {
    auto* p = parent();
    if (!p || !p->isRect_) return {0, 0};
    Vec2 s = p->size();
    return {-p->pivot_.x * s.x, -p->pivot_.y * s.y};
}
Vec2 Transform::anchorReference() const {
    Vec2 ps = parentSize();
    Vec2 ref{lerp(anchorMin_.x, anchorMax_.x, pivot_.x), lerp(anchorMin_.y, anchorMax_.y, pivot_.y)};
    return parentPivotOffset() + Vec2::scale(ref, ps);
}

void Transform::setSize(Vec2 s) {
    Vec2 ps = parentSize();
    // Reverses the size formula in refreshWorld(). With anchors 0 to 1 under a 200 wide parent, a
    // width of 150 stores -50.
    sizeDelta_ = {s.x - (anchorMax_.x - anchorMin_.x) * ps.x, s.y - (anchorMax_.y - anchorMin_.y) * ps.y};
    touch();
}
Rect Transform::rect() const {
    Vec2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vec2 Transform::offsetMin() const { return anchoredPosition_ - Vec2::scale(sizeDelta_, pivot_); }
Vec2 Transform::offsetMax() const { return anchoredPosition_ + Vec2::scale(sizeDelta_, Vec2{1, 1} - pivot_); }
// The opposite corner stays put. With pivot 0.5, size delta 100 and position 0, moving the minimum
// from -50 to -30 gives 80 and 10, so the maximum is still 50.
void Transform::setOffsetMin(Vec2 v) {
    Vec2 offset = v - offsetMin();
    sizeDelta_ -= offset;
    anchoredPosition_ += Vec2::scale(offset, Vec2{1, 1} - pivot_);
    touch();
}
void Transform::setOffsetMax(Vec2 v) {
    Vec2 offset = v - offsetMax();
    sizeDelta_ += offset;
    anchoredPosition_ += Vec2::scale(offset, pivot_);
    touch();
}

void Transform::setLocalPosition(Vec3 p) {
    // refreshWorld() rebuilds a rect's x and y from the anchors, so the position must be stored
    // relative to them; it reads only z from localPosition_.
    if (isRect_) anchoredPosition_ = Vec2{p.x, p.y} - anchorReference();
    localPosition_ = p;
    touch();
}

void Transform::invalidateWorld() {
    // Stopping here relies on a dirty node having a dirty subtree, which holds because refreshing
    // a child reads its parent through the cache and so cleans the parent first.
    if (worldDirty_) return;
    worldDirty_ = true;
    for (auto& child : gameObject().children_) child->transform_->invalidateWorld();
}

void Transform::refreshWorld() const {
    const Transform* p = parent();
    World w;
    // The parent's size (read through its own cache, which cleans it first)
    // feeds the size and the anchored local position.
    if (isRect_) {
        Vec2 ps = parentSize();
        w.size = {(anchorMax_.x - anchorMin_.x) * ps.x + sizeDelta_.x, (anchorMax_.y - anchorMin_.y) * ps.y + sizeDelta_.y};
        Vec2 lp = anchorReference() + anchoredPosition_;
        w.localPosition = {lp.x, lp.y, localPosition_.z};
    } else {
        w.size = {0, 0};
        w.localPosition = localPosition_;
    }
    // Multiplied from this scale up to the root's, in that order: the
    // parent's cached product would round differently.
    w.lossyScale = localScale_;
    for (auto* a = p; a; a = a->parent()) w.lossyScale = Vec3::scale(w.lossyScale, a->localScale_);
    w.position = p ? p->position() + Vec3::scale(w.localPosition, p->lossyScale()) : w.localPosition;
    world_ = w;
    worldDirty_ = false;
}
namespace {
// A zero scale has no inverse, so that axis yields 0 instead of infinity or NaN.
float safeDiv(float a, float b) { return b == 0 ? 0 : a / b; }
}  // namespace
void Transform::setPosition(Vec3 world) {
    auto* p = parent();
    if (!p) {
        setLocalPosition(world);
        return;
    }
    Vec3 pp = p->position(), ps = p->lossyScale();
    // Undoes the parent's offset and scale: world x 16 under a parent at 10 with scale 2 becomes
    // local 3.
    setLocalPosition({safeDiv(world.x - pp.x, ps.x), safeDiv(world.y - pp.y, ps.y), safeDiv(world.z - pp.z, ps.z)});
}
Rect Transform::worldRect() const {
    Rect r = rect();
    Vec3 w = position();
    Vec3 s = lossyScale();
    Rect out{w.x + r.x * s.x, w.y + r.y * s.y, r.width * s.x, r.height * s.y};
    // A negative scale mirrors the rect, so the edge moves to keep the width positive: x 0 with
    // width -100 becomes x -100 with width 100.
    if (out.width < 0) { out.x += out.width; out.width = -out.width; }
    if (out.height < 0) { out.y += out.height; out.height = -out.height; }
    return out;
}
Vec2 Transform::worldToLocal(Vec3 world) const {
    Vec3 w = position(), s = lossyScale();
    return {safeDiv(world.x - w.x, s.x), safeDiv(world.y - w.y, s.y)};
}
Vec3 Transform::localToWorld(Vec2 local) const {
    Vec3 w = position(), s = lossyScale();
    return {w.x + local.x * s.x, w.y + local.y * s.y, w.z};
}

}  // namespace engine
