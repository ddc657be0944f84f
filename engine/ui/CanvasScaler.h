#pragma once
// Scales a screen-space root canvas so its reference resolution fits the
// screen: the factor blends (in log space) between matching the width (0)
// and matching the height (1). The canvas root rectangle becomes
// screen size / factor canvas units, centred on the camera.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

template <class T> class TypeBuilder;

class CanvasScaler : public Component {
    SR_COMPONENT(CanvasScaler)
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    // Expand: the reference resolution always fits inside the canvas, which
    // grows along the screen's longer side (what a layout for every screen
    // shape wants). Shrink: the canvas fits inside the reference resolution.
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
    // Scene-bindable settings.
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;  // 0 width .. 1 height (MatchWidthOrHeight only)
    float scaleFactor = 1;         // ConstantPixelSize only

    // Pixels per canvas unit for a screen of the given size.
    float factorFor(Vec2 screenSize) const;

    static void describe(TypeBuilder<CanvasScaler>& t);
};

}  // namespace engine
