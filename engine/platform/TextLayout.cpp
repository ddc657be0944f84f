/*
 * Turns a Text component into a TextStyle in target pixels. It finds how many pixels one unit
 * covers, from the root canvas if there is one and else from the text's own transform, and scales
 * the font size and box by that factor. Best fit comes last, because fitSize() reads the box,
 * weight and wrapping already written to the style.
 */
#include "engine/platform/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Projecting the origin and a point one unit up, then subtracting, cancels the position and leaves
// the scale.
float verticalPixelsPerUnit(const Transform& t) {
    const Camera& cam = Camera::main();
    const Vec2 o = cam.worldToScreenPoint(t.localToWorld({0, 0}));
    const Vec2 y = cam.worldToScreenPoint(t.localToWorld({0, 1}));
    return std::abs(y.y - o.y);
}

}  // namespace

TextPlacement placeText(TextRasterizer& rasterizer, const Text& t) {
    TextPlacement p;
    // Text is set at the canvas's resolution; scales below the canvas (a
    // popping label) stretch the finished picture instead of setting it
    // again every frame.
    Canvas* canvas = t.canvas();
    const Transform& tr = t.transform();
    float px = verticalPixelsPerUnit(tr);
    if (canvas) px = verticalPixelsPerUnit(canvas->rootCanvas()->transform());
    // The negated test also catches NaN; p then goes back with its pixelsPerUnit still 0.
    if (!(px > 0)) return p;
    p.pixelsPerUnit = px;
    const Rect rect = tr.rect();
    TextStyle& s = p.style;
    s.size = std::max(1, static_cast<int>(std::lround(t.fontSize() * px)));
    const Color c = t.drawColor();
    s.color = {c.r, c.g, c.b, 1};
    s.bold = t.fontStyle() == FontStyle::Bold || t.fontStyle() == FontStyle::BoldAndItalic;
    s.italic = t.fontStyle() == FontStyle::Italic || t.fontStyle() == FontStyle::BoldAndItalic;
    const int a = static_cast<int>(t.alignment());
    // The alignment counts row by row, three to a row: 5 gives 5 % 3 = 2, Right, and 5 / 3 = 1,
    // Middle.
    s.alignH = static_cast<TextAlignH>(a % 3);
    s.alignV = static_cast<TextAlignV>(a / 3);
    s.lineSpacing = t.lineSpacing();
    s.boxWidth = std::max(0, static_cast<int>(std::lround(rect.width * px)));
    s.boxHeight = std::max(0, static_cast<int>(std::lround(rect.height * px)));
    s.wrap = t.wrap();
    s.richText = t.supportRichText();
    if (t.resizeTextForBestFit() && !t.text().empty()) {
        const int lo = std::max(1, static_cast<int>(std::lround(t.resizeTextMinSize() * px)));
        const int hi = std::max(lo, static_cast<int>(std::lround(t.resizeTextMaxSize() * px)));
        s.size = rasterizer.fitSize(t.text(), s, lo, hi);
    }
    return p;
}

}  // namespace engine
