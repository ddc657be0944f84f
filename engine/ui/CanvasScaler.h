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
    // Scene-bindable settings.
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;  // 0 width .. 1 height
    float scaleFactor = 1;         // ConstantPixelSize only

    // Pixels per canvas unit for a screen of the given size.
    float factorFor(Vec2 screenSize) const;

    static void describe(TypeBuilder<CanvasScaler>& t);
};

}  // namespace engine
