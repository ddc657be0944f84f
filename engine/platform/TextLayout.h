#pragma once
// How a Text component is set on the device screen: its style in target
// pixels (the canvas's resolution), with a best-fit size chosen when the
// text asks for one. The drawing and the layout checks share it, so what a
// check measures headless is what the screen shows.
#include "engine/core/Math.h"
#include "engine/platform/TextRasterizer.h"
#include "engine/platform/TextStyle.h"

namespace engine {

class Text;

struct TextPlacement {
    TextStyle style;        // size, box and colour in target pixels
    float pixelsPerUnit = 0;  // target pixels per canvas unit (0: nothing to set)
};

// The text's placement as drawn now; pixelsPerUnit 0 when its canvas maps to no pixels.
TextPlacement placeText(TextRasterizer& rasterizer, const Text& text);

}  // namespace engine
