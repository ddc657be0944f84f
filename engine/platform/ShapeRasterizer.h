#pragma once
// Drawn shapes for the UI: rectangles, rounded rectangles and circles
// (ellipses), filled with one colour or a two-colour gradient, with an
// optional border; antialiased, rasterised once per size and cached.
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/platform/Surface.h"

namespace engine {

enum class ShapeOutline { Rect, RoundedRect, Ellipse };
enum class ShapeFill { Solid, VerticalGradient, HorizontalGradient };

struct ShapeSpec {
    ShapeOutline outline = ShapeOutline::Rect;
    ShapeFill fill = ShapeFill::Solid;
    Color color{1, 1, 1, 1};   // the fill; a gradient's top or left end
    Color color2{1, 1, 1, 1};  // a gradient's bottom or right end
    float radius = 0;          // corner radius in pixels (rounded rectangle)
    float borderWidth = 0;     // pixels; 0 for none
    Color borderColor{0, 0, 0, 1};
    constexpr bool operator==(const ShapeSpec&) const = default;
};

// The text form content data uses for a drawn sprite: words separated by
// spaces or ';' - first the outline "rect", "rounded" or "circle" (also
// "ellipse"), then any of "vgradient", "hgradient", "radius=R",
// "border=W", "border-color=#RRGGBB[AA]" or a colour name. The colours and
// radius given here start from the arguments (the sprite's own fields).
// Nullopt, after a warning, for a word it does not know.
std::optional<ShapeSpec> parseShapeSource(std::string_view source, Color color = {1, 1, 1, 1},
                                          Color color2 = {1, 1, 1, 1}, float radius = 0);

// A w x h RGBA32 surface of the shape; null for a non-positive size.
SurfacePtr rasterizeShape(const ShapeSpec& spec, int w, int h);

class ShapeRasterizer {
public:
    // At most `capacity` surfaces are kept; past that the cache starts over.
    explicit ShapeRasterizer(std::size_t capacity = 512) : capacity_(capacity) {}
    SharedSurface render(const ShapeSpec& spec, int w, int h);
    std::uint64_t rasterizations() const { return rasterizations_; }
    void clearCache() { cache_.clear(); }

private:
    struct Key {
        ShapeSpec spec;
        int w, h;
        bool operator<(const Key& o) const;
    };
    std::size_t capacity_;
    std::map<Key, SharedSurface> cache_;
    std::uint64_t rasterizations_ = 0;
};

}  // namespace engine
