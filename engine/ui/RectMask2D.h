#pragma once
// Clips everything below this object to its rectangle, for drawing and for
// pointer hits alike (a tray item scrolled out of view cannot be pressed).
#include "engine/core/Component.h"

namespace engine {

template <class T> class TypeBuilder;

class RectMask2D : public Component {
    SR_COMPONENT(RectMask2D)
public:
    void awake() override;
    static void describe(TypeBuilder<RectMask2D>& t);
};

// A mask shaped by its object's graphic. Only rectangles exist here, so it
// clips like RectMask2D; showMaskGraphic tells the renderer whether to draw
// the mask's own graphic.
class Mask : public Component {
    SR_COMPONENT(Mask)
public:
    bool showMaskGraphic = true;
    void awake() override;
    static void describe(TypeBuilder<Mask>& t);
};

}  // namespace engine
