#pragma once
// Owned SDL surfaces and the few pixel operations the rasterisers share.
// Every surface this module hands out is SDL_PIXELFORMAT_RGBA32 (bytes R, G,
// B, A in memory order) with straight (not premultiplied) alpha.
#include <SDL.h>

#include <cstdint>
#include <memory>

#include "engine/core/Math.h"

namespace engine {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
// Cached results are shared between the cache and whoever draws them.
using SharedSurface = std::shared_ptr<SDL_Surface>;

SharedSurface share(SurfacePtr s);

// A new RGBA32 surface cleared to transparent; null when w or h is not
// positive or SDL is out of memory.
SurfacePtr makeRgbaSurface(int w, int h);
// A copy of any surface in RGBA32.
SurfacePtr toRgba(const SDL_Surface* src);

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba8&) const = default;
};
Rgba8 toRgba8(Color c);
Color toColor(Rgba8 c);

// Pixel access on an RGBA32 surface (no bounds checks beyond an assert).
Rgba8 pixelAt(const SDL_Surface* s, int x, int y);
void setPixel(SDL_Surface* s, int x, int y, Rgba8 c);

// Porter-Duff "over" in straight alpha: SDL's own blit darkens antialiased
// edges when the destination is transparent, which shows as grey fringes on
// coloured text. Both surfaces RGBA32; src is clipped to dst.
void blendOver(SDL_Surface* dst, const SDL_Surface* src, int x, int y);

// Area-averaged resize (premultiplied while averaging, so transparent pixels
// do not bleed black). Used to bring the 109 px emoji strike down to size.
SurfacePtr resizeArea(const SDL_Surface* src, int w, int h);

// Number of pixels whose alpha is above the threshold.
int countOpaquePixels(const SDL_Surface* s, std::uint8_t threshold = 0);

}  // namespace engine
