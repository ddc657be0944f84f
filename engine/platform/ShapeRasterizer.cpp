/*
 * Turns a short text description into a ShapeSpec, and a ShapeSpec with a pixel size into an
 * antialiased surface. Drawing works from one signed distance per pixel centre: the same number
 * gives the edge coverage, the border and the inside, so no outline needs its own fill code.
 * ShapeRasterizer::render puts a cache in front of that work, keyed by the size and the whole
 * spec. Parsing is separate from the cache, so a caller parses first and passes the resulting spec
 * to render.
 */
#include "engine/platform/ShapeRasterizer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/platform/RichText.h"

namespace engine {
namespace {

// Signed distance from a pixel centre to the outline (negative inside).
float distance(const ShapeSpec& s, float px, float py, float w, float h) {
    // Coordinates are taken from the centre, so taking absolute values below folds all four
    // corners into one.
    const float cx = px - w / 2, cy = py - h / 2;
    const float hw = w / 2, hh = h / 2;
    switch (s.outline) {
        case ShapeOutline::Rect:
        case ShapeOutline::RoundedRect: {
            // The radius can't exceed half the shorter side: 50 on a 40x20 shape becomes 10, which
            // gives a pill.
            const float r = s.outline == ShapeOutline::Rect ? 0 : std::clamp(s.radius, 0.0f, std::min(hw, hh));
            const float qx = std::abs(cx) - (hw - r), qy = std::abs(cy) - (hh - r);
            const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
            // The root measures pixels beyond the corner's core box, the min term those inside it.
            // On a 20x10 rect, the centre (0.5, 5.5) has qx -0.5 and qy -4.5, so the distance is
            // -0.5.
            return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
        }
        case ShapeOutline::Ellipse: {
            // First-order distance: the implicit function over its gradient.
            const float a = std::max(hw, 0.5f), b = std::max(hh, 0.5f);
            const float f = (cx * cx) / (a * a) + (cy * cy) / (b * b) - 1;
            const float gx = 2 * cx / (a * a), gy = 2 * cy / (b * b);
            const float g = std::sqrt(gx * gx + gy * gy);
            // At the very centre the gradient vanishes and the division would blow up, so the
            // pixel counts as deep inside.
            return g > 1e-6f ? f / g : -std::min(a, b);
        }
    }
    return 0;
}

Color mix(Color a, Color b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

// Accepts only a whole, finite, non-negative number: "4px" fails because one of three characters
// was used. An empty or out-of-range value makes stof throw, which also ends as nullopt.
std::optional<float> number(std::string_view v) {
    try {
        std::size_t used = 0;
        const float f = std::stof(std::string(v), &used);
        if (used != v.size() || !std::isfinite(f) || f < 0) return std::nullopt;
        return f;
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace

std::optional<ShapeSpec> parseShapeSource(std::string_view source, Color color, Color color2, float radius) {
    ShapeSpec s;
    s.color = color;
    s.color2 = color2;
    s.radius = radius;
    bool first = true;
    std::size_t i = 0;
    auto bad = [&](std::string_view word) -> std::optional<ShapeSpec> {
        log::warning(fmt::format("Shape \"{}\": unknown word \"{}\"", source, word));
        return std::nullopt;
    };
    while (i < source.size()) {
        const std::size_t end = source.find_first_of(" ;", i);
        const std::string_view word = source.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i);
        i = end == std::string_view::npos ? source.size() : end + 1;
        // Neighbouring separators, as in "rect; border=2", produce empty words.
        if (word.empty()) continue;
        const std::size_t eq = word.find('=');
        const std::string_view name = word.substr(0, eq);
        const std::string_view value = eq == std::string_view::npos ? std::string_view{} : word.substr(eq + 1);
        if (first) {
            first = false;
            if (word == "rect") s.outline = ShapeOutline::Rect;
            else if (word == "rounded") s.outline = ShapeOutline::RoundedRect;
            else if (word == "circle" || word == "ellipse") s.outline = ShapeOutline::Ellipse;
            else return bad(word);
            continue;
        }
        // Words are applied in order, so a later one overrides an earlier one. A known name with
        // an unusable value falls through to the warning.
        if (word == "vgradient") s.fill = ShapeFill::VerticalGradient;
        else if (word == "hgradient") s.fill = ShapeFill::HorizontalGradient;
        else if (name == "radius" && number(value)) s.radius = *number(value);
        else if (name == "border" && number(value)) s.borderWidth = *number(value);
        else if (name == "border-color" && parseColor(value)) s.borderColor = *parseColor(value);
        else if (eq == std::string_view::npos && parseColor(word)) s.color = *parseColor(word);
        else return bad(word);
    }
    // Still set when the source is empty or holds only separators, so an outline is compulsory.
    if (first) return bad(source);
    return s;
}

SurfacePtr rasterizeShape(const ShapeSpec& spec, int w, int h) {
    SurfacePtr out = makeRgbaSurface(w, h);
    if (!out) return nullptr;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            const float d = distance(spec, px, py, fw, fh);
            // Coverage falls from 1 to 0 over one pixel across the edge: distance -0.5 gives 1, 0
            // gives 0.5 and 0.5 gives 0.
            const float outer = clamp01(0.5f - d);
            if (outer <= 0) continue;
            Color fill = spec.color;
            if (spec.fill == ShapeFill::VerticalGradient) fill = mix(spec.color, spec.color2, py / fh);
            if (spec.fill == ShapeFill::HorizontalGradient) fill = mix(spec.color, spec.color2, px / fw);
            Color c = fill;
            // The border lies inside the outline, its inner edge being the same distance shifted
            // by the width. With width 2, distance -1 is all border, -2 half and half, -3 all
            // fill.
            if (spec.borderWidth > 0) c = mix(spec.borderColor, fill, clamp01(0.5f - (d + spec.borderWidth)));
            c.a *= outer;
            setPixel(out.get(), x, y, toRgba8(c));
        }
    }
    return out;
}

// Every field that affects the picture must be compared here; one left out would let two different
// shapes share a cached surface.
bool ShapeRasterizer::Key::operator<(const Key& o) const {
    auto tie = [](const Key& k) {
        const ShapeSpec& s = k.spec;
        return std::make_tuple(k.w, k.h, int(s.outline), int(s.fill), s.color.r, s.color.g, s.color.b, s.color.a,
                               s.color2.r, s.color2.g, s.color2.b, s.color2.a, s.radius, s.borderWidth,
                               s.borderColor.r, s.borderColor.g, s.borderColor.b, s.borderColor.a);
    };
    return tie(*this) < tie(o);
}

SharedSurface ShapeRasterizer::render(const ShapeSpec& spec, int w, int h) {
    Key key{spec, w, h};
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    if (cache_.size() >= capacity_) cache_.clear();  // drawers keep what they still show
    SharedSurface s = share(rasterizeShape(spec, w, h));
    if (s) ++rasterizations_;
    // A null result is cached too, but it does not count as a rasterization.
    cache_.emplace(key, s);
    return s;
}

}  // namespace engine
