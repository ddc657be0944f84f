#pragma once
// Comparing two pictures the way screenshot tests need to: a per-channel
// tolerance absorbs the rounding and antialiasing differences between
// builds of the font and drawing libraries, and a small share of pixels may
// differ past it (a few glyph edges), while a moved or missing element,
// which changes a solid patch of pixels, does not pass. The diff picture
// shows where the two differ.
#include <SDL.h>

#include <cstdint>

#include "engine/platform/Surface.h"

namespace engine {

struct ImageTolerance {
    int channel = 24;                 // largest difference of R, G, B or A (0..255) that still counts as equal
    double maxDifferingShare = 0.0005;  // of all pixels, that may differ past it
};

struct ImageComparison {
    bool sameSize = false;
    int width = 0, height = 0;        // of the expected picture
    std::int64_t differing = 0;       // pixels with a channel past the tolerance
    int largestDelta = 0;             // largest channel difference anywhere
    SDL_Rect differingBounds{0, 0, 0, 0};  // smallest box holding the differing pixels
    double differingShare() const {
        const double n = double(width) * height;
        return n > 0 ? double(differing) / n : 0;
    }
    bool matches(const ImageTolerance& t) const { return sameSize && differingShare() <= t.maxDifferingShare; }
};

// Any pixel formats; both are read as RGBA32.
ImageComparison compareImages(const SDL_Surface* expected, const SDL_Surface* actual, int channelTolerance);

// A picture of the comparison, the size of the expected one: the expected
// picture washed out to light grey, pixels differing past the tolerance in
// red, smaller differences in yellow. Pixels outside the other picture
// (different sizes) count as differing. Null when either is null.
SurfacePtr diffImage(const SDL_Surface* expected, const SDL_Surface* actual, int channelTolerance);

}  // namespace engine
