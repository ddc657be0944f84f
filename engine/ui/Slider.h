#pragma once
// A value in [minValue, maxValue] (whole numbers optional) shown by a fill
// rectangle and a handle, set by code or by pressing and dragging over it.
// onValueChanged fires only when the stored value really changes, from code
// as well as from pointers; setValueWithoutNotify() changes it silently.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Transform;

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
    SR_COMPONENT(Slider)
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    // Scene-bindable: "fillRect", "handleRect", "direction", "minValue",
    // "maxValue", "wholeNumbers", "value", "onValueChanged".
    Ref<Transform> fillRect;
    Ref<Transform> handleRect;
    Direction direction = Direction::LeftToRight;
    UIEvent<float> onValueChanged;

    float value() const { return value_; }
    void setValue(float v);               // clamps (and rounds); notifies on change
    void setValueWithoutNotify(float v);  // clamps (and rounds); no notification
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void setMinValue(float v);
    void setMaxValue(float v);
    bool wholeNumbers() const { return whole_; }
    void setWholeNumbers(bool on);
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void onPointerDown(PointerEventData& e) override;
    void onDrag(PointerEventData& e) override;
    void onInitializePotentialDrag(PointerEventData& e) override;
    void onEnable() override;

    // Scene methods: "SetValue"(float).
    void SetValue(float v) { setValue(v); }
    static void describe(TypeBuilder<Slider>& t);

private:
    float clampValue(float v) const;
    void set(float v, bool notify);
    void updateVisuals();
    void valueFromPointer(const PointerEventData& e);
    int axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
    bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
};

}  // namespace engine
