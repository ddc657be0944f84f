/*
 * Provides rectangle and comparison helpers, whose setters read the current value and write only
 * on a difference. Anchors and pivots are compared exactly, positions and sizes with a tolerance.
 */
#include "engine/ui/UiGeometry.h"

#include "engine/core/Transform.h"

namespace engine {

void ensureRect(Transform& t) {
    if (t.isRect()) return;
    Vec3 lp = t.localPosition();
    t.makeRect();
    t.setLocalPosition(lp);
}

// The tolerance is 0.0001 up to magnitude 1 and grows in proportion beyond it: near 1000 a gap of
// about 0.1 still counts as equal.
bool nearlyEqual(float a, float b) { return std::fabs(a - b) <= 1e-4f * std::max(1.0f, std::max(std::fabs(a), std::fabs(b))); }
bool nearlyEqual(Vec2 a, Vec2 b) { return nearlyEqual(a.x, b.x) && nearlyEqual(a.y, b.y); }

void setAnchorsIfChanged(Transform& t, Vec2 mn, Vec2 mx) {
    if (t.anchorMin() != mn || t.anchorMax() != mx) t.setAnchors(mn, mx);
}
void setAnchoredPositionIfChanged(Transform& t, Vec2 p) {
    if (!nearlyEqual(t.anchoredPosition(), p)) t.setAnchoredPosition(p);
}
void setSizeDeltaIfChanged(Transform& t, Vec2 s) {
    if (!nearlyEqual(t.sizeDelta(), s)) t.setSizeDelta(s);
}
void setSizeIfChanged(Transform& t, Vec2 s) {
    if (!nearlyEqual(t.size(), s)) t.setSize(s);
}
void setPivotIfChanged(Transform& t, Vec2 p) {
    if (t.pivot() != p) t.setPivot(p);
}

// Rectangles that do not meet give zero size, not a negative one: x spans 0 to 10 and 20 to 30
// yield x 20, width 0.
Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace engine
