/*
 * Both functions convert their inputs with toRgba, walk the expected picture's pixels and let
 * deltaAt judge each one, so the counts and the marked picture agree for the same tolerance. Only
 * the expected picture's area is visited: pixels the actual picture has beyond it show up solely
 * as sameSize being false.
 */
#include "engine/platform/ImageDiff.h"

#include <algorithm>
#include <cstdlib>

namespace engine {
namespace {

// Largest channel difference at (x, y); 255 where only one picture has the pixel.
int deltaAt(const SDL_Surface* a, const SDL_Surface* b, int x, int y) {
    if (x >= b->w || y >= b->h) return 255;
    const Rgba8 p = pixelAt(a, x, y), q = pixelAt(b, x, y);
    // The strongest channel decides, not a sum: (10, 20, 30, 255) against (12, 15, 30, 255) gives
    // 5.
    return std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
}

}  // namespace

ImageComparison compareImages(const SDL_Surface* expected, const SDL_Surface* actual, int channelTolerance) {
    ImageComparison c;
    // A null or unconvertible picture returns the default result, whose sameSize is false, so
    // matches() fails.
    if (!expected || !actual) return c;
    SurfacePtr e = toRgba(expected), a = toRgba(actual);
    if (!e || !a) return c;
    c.width = e->w;
    c.height = e->h;
    c.sameSize = e->w == a->w && e->h == a->h;
    int x0 = e->w, y0 = e->h, x1 = -1, y1 = -1;
    for (int y = 0; y < e->h; ++y)
        for (int x = 0; x < e->w; ++x) {
            const int d = deltaAt(e.get(), a.get(), x, y);
            c.largestDelta = std::max(c.largestDelta, d);
            if (d <= channelTolerance) continue;
            ++c.differing;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    // x1 is still -1 when nothing differed. Differing pixels at (3, 5) and (7, 6) give {3, 5, 5,
    // 2}; the + 1 counts both end pixels.
    if (x1 >= 0) c.differingBounds = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    return c;
}

SurfacePtr diffImage(const SDL_Surface* expected, const SDL_Surface* actual, int channelTolerance) {
    if (!expected || !actual) return nullptr;
    SurfacePtr e = toRgba(expected), a = toRgba(actual);
    if (!e || !a) return nullptr;
    SurfacePtr out = makeRgbaSurface(e->w, e->h);
    if (!out) return nullptr;
    for (int y = 0; y < e->h; ++y)
        for (int x = 0; x < e->w; ++x) {
            const int d = deltaAt(e.get(), a.get(), x, y);
            Rgba8 px;
            if (d > channelTolerance) {
                px = {255, 0, 0, 255};
            } else if (d > 0) {
                px = {255, 210, 0, 255};
            } else {
                // A faint copy keeps the layout readable around the marks.
                const Rgba8 p = pixelAt(e.get(), x, y);
                const int grey = (p.r * 3 + p.g * 6 + p.b) / 10;
                // Squeezes grey 0..255 into 200..255: black becomes 200, 128 becomes 227, white
                // stays 255.
                const auto washed = static_cast<std::uint8_t>(200 + grey * 55 / 255);
                px = {washed, washed, washed, 255};
            }
            setPixel(out.get(), x, y, px);
        }
    SDL_SetSurfaceBlendMode(out.get(), SDL_BLENDMODE_NONE);
    return out;
}

}  // namespace engine
