/*
 * Holds a number between two bounds and keeps a fill and a handle rectangle in step with it.
 * Setters and pointer input end in set(), which clamps, stores, redraws and then optionally
 * notifies; a press or drag first becomes a fraction of the track in valueFromPointer(). Drawing
 * runs the other way: normalizedValue() turns the stored number into a fraction that
 * updateVisuals() writes as anchors or a fill amount.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

SR_REGISTER(Slider, Selectable, "Slider") { Slider::describe(t); }

void Slider::describe(TypeBuilder<Slider>& t) {
    t.field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("direction", &Slider::direction)
        .field("minValue", &Slider::min_)
        .field("maxValue", &Slider::max_)
        .field("wholeNumbers", &Slider::whole_)
        .field("value", &Slider::value_)
        .field("onValueChanged", &Slider::onValueChanged)
        .method("SetValue", &Slider::SetValue);
}

float Slider::clampValue(float v) const {
    // std::clamp is undefined when its low bound exceeds the high one, so the bounds are sorted
    // and a minimum above the maximum still works.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    if (whole_) v = std::round(v);
    return v;
}

void Slider::set(float v, bool notify) {
    float nv = clampValue(v);
    // Compared after clamping, so pushing 12 into a 0 to 10 slider already at 10 neither redraws
    // nor notifies. It also ends the recursion when a listener sets the same value again.
    if (nv == value_) return;
    value_ = nv;
    updateVisuals();
    if (notify) onValueChanged.invoke(value_);
}

void Slider::setValue(float v) { set(v, true); }
void Slider::setValueWithoutNotify(float v) { set(v, false); }

void Slider::setMinValue(float v) {
    if (min_ == v) return;
    min_ = v;
    set(value_, true);
    // set() returns early when the value survives the new bound, yet its fraction has moved: 5 in
    // 0 to 10 sits at 0.5, and in -10 to 10 at 0.75.
    updateVisuals();
}
void Slider::setMaxValue(float v) {
    if (max_ == v) return;
    max_ = v;
    set(value_, true);
    updateVisuals();
}
void Slider::setWholeNumbers(bool on) {
    if (whole_ == on) return;
    whole_ = on;
    set(value_, true);
    updateVisuals();
}

float Slider::normalizedValue() const {
    if (max_ == min_) return 0;
    return clamp01((value_ - min_) / (max_ - min_));
}
void Slider::setNormalizedValue(float t) { setValue(lerp(min_, max_, clamp01(t))); }

void Slider::onEnable() {
    Selectable::onEnable();
    // Scene data may hold a value outside the range: clamp it silently.
    value_ = clampValue(value_);
    updateVisuals();
}

void Slider::updateVisuals() {
    const int a = axis();
    const float t = normalizedValue();
    if (Transform* f = fillRect.get()) {
        ensureRect(*f);
        Vec2 mn{0, 0}, mx{1, 1};
        auto* img = f->getComponent<Image>();
        if (img && img->type == Image::Type::Filled) {
            // A filled image shows the fraction itself, so its rectangle keeps the full 0 to 1
            // anchors.
            img->setFillAmount(t);
        } else if (reversed()) {
            (a == 0 ? mn.x : mn.y) = 1 - t;
        } else {
            (a == 0 ? mx.x : mx.y) = t;
        }
        setAnchorsIfChanged(*f, mn, mx);
    }
    if (Transform* h = handleRect.get()) {
        ensureRect(*h);
        Vec2 mn{0, 0}, mx{1, 1};
        // Both anchors get the same p along the axis, pinning the handle to one point: t 0.25
        // reversed gives 0.75.
        float p = reversed() ? 1 - t : t;
        (a == 0 ? mn.x : mn.y) = p;
        (a == 0 ? mx.x : mx.y) = p;
        setAnchorsIfChanged(*h, mn, mx);
    }
}

void Slider::valueFromPointer(const PointerEventData& e) {
    // The area the handle or fill moves in is its parent's rectangle.
    Transform* area = nullptr;
    if (Transform* h = handleRect.get()) area = h->parent();
    if (!area)
        if (Transform* f = fillRect.get()) area = f->parent();
    if (!area) area = &transform();
    Vec2 local;
    if (!RectTransformUtility::screenPointToLocalPointInRectangle(*area, e.position, local)) return;
    Rect r = area->rect();
    const int a = axis();
    float len = a == 0 ? r.width : r.height;
    if (len <= 0) return;
    // Distance from the rectangle's low edge over its length: local.x 0 with r.x -50 and width 200
    // gives 0.25.
    float t = ((a == 0 ? local.x - r.x : local.y - r.y)) / len;
    if (reversed()) t = 1 - t;
    setNormalizedValue(t);
}

void Slider::onPointerDown(PointerEventData& e) {
    Selectable::onPointerDown(e);
    if (!isInteractable()) return;
    valueFromPointer(e);
}

void Slider::onDrag(PointerEventData& e) {
    if (!isInteractable()) return;
    valueFromPointer(e);
}

void Slider::onInitializePotentialDrag(PointerEventData&) {}

}  // namespace engine
