#pragma once
// How a text is set: size, colour, weight, box, alignment, wrapping.
#include "engine/core/Math.h"

namespace engine {

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

struct TextStyle {
    int size = 32;               // pixels per em
    // Only the colour's RGB is rasterised; the drawer applies its alpha (and
    // any fade) as alpha modulation, so a fading label is not redrawn.
    Color color{0, 0, 0, 1};
    bool bold = false;
    bool italic = false;
    TextAlignH alignH = TextAlignH::Left;
    TextAlignV alignV = TextAlignV::Top;
    float lineSpacing = 1.0f;    // multiple of the font's own line height
    int boxWidth = 0;            // 0: the width of the longest line
    int boxHeight = 0;           // 0: the height of the lines
    bool wrap = false;           // break lines to fit boxWidth (when > 0)
    bool richText = true;        // read <color>, <b>, <i> markup
    constexpr bool operator==(const TextStyle&) const = default;
};

}  // namespace engine
