#pragma once
// Pixel questions the rasteriser tests ask.
#include <SDL.h>

#include "engine/platform/Surface.h"

namespace engine::test {

// The smallest rectangle holding every pixel with alpha above threshold;
// w == 0 when there is none.
inline SDL_Rect inkBounds(const SDL_Surface* s, std::uint8_t threshold = 32) {
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (pixelAt(s, x, y).a > threshold) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return {0, 0, 0, 0};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Opaque pixels whose channels are not all equal (a colour, not grey).
inline int colouredPixels(const SDL_Surface* s) {
    int n = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const Rgba8 p = pixelAt(s, x, y);
            if (p.a > 128 && (std::abs(p.r - p.g) > 40 || std::abs(p.g - p.b) > 40)) ++n;
        }
    return n;
}

}  // namespace engine::test
