/*
 * Creates, converts and edits RGBA surfaces by direct access to their bytes, four per pixel.
 * resizeArea and countOpaquePixels accept other formats by converting through toRgba first, while
 * pixelAt, setPixel and blendOver rely on the caller to pass RGBA32. Ownership stays in SurfacePtr
 * until share hands it to a reference-counted pointer.
 */
#include "engine/platform/Surface.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <vector>

namespace engine {

// The deleter must be passed along, because a plain shared_ptr would call delete on memory that
// SDL has to free. A null input gives a result that still tests false.
SharedSurface share(SurfacePtr s) { return SharedSurface(s.release(), SurfaceDeleter{}); }

SurfacePtr makeRgbaSurface(int w, int h) {
    if (w <= 0 || h <= 0) return nullptr;
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (s) {
        SDL_FillRect(s.get(), nullptr, 0);
        SDL_SetSurfaceBlendMode(s.get(), SDL_BLENDMODE_BLEND);
    }
    return s;
}

// Always makes a new surface, even when the format already matches; null for a null source or a
// failed conversion. The cast is there because SDL takes a non-const pointer.
SurfacePtr toRgba(const SDL_Surface* src) {
    if (!src) return nullptr;
    SurfacePtr s(SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(src), SDL_PIXELFORMAT_RGBA32, 0));
    if (s) SDL_SetSurfaceBlendMode(s.get(), SDL_BLENDMODE_BLEND);
    return s;
}

namespace {
// Clamps before rounding, so values out of range can't wrap: 0.5 becomes 128 and 1.2 becomes 255.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f)); }

// Rows are stepped by pitch, not by width times 4, since SDL may pad them.
std::uint8_t* row(SDL_Surface* s, int y) { return static_cast<std::uint8_t*>(s->pixels) + y * s->pitch; }
const std::uint8_t* row(const SDL_Surface* s, int y) {
    return static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
}
}  // namespace

Rgba8 toRgba8(Color c) { return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}; }
Color toColor(Rgba8 c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

Rgba8 pixelAt(const SDL_Surface* s, int x, int y) {
    assert(s && s->format->format == SDL_PIXELFORMAT_RGBA32 && x >= 0 && y >= 0 && x < s->w && y < s->h);
    const std::uint8_t* p = row(s, y) + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

void setPixel(SDL_Surface* s, int x, int y, Rgba8 c) {
    assert(s && s->format->format == SDL_PIXELFORMAT_RGBA32 && x >= 0 && y >= 0 && x < s->w && y < s->h);
    std::uint8_t* p = row(s, y) + x * 4;
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void blendOver(SDL_Surface* dst, const SDL_Surface* src, int x, int y) {
    if (!dst || !src) return;
    // Clip to the overlap. With x = -3, drawing starts at target column 0 and source column 3;
    // without overlap the loops do not run.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(dst->w, x + src->w), y1 = std::min(dst->h, y + src->h);
    for (int dy = y0; dy < y1; ++dy) {
        std::uint8_t* d = row(dst, dy) + x0 * 4;
        const std::uint8_t* s = row(src, dy - y) + (x0 - x) * 4;
        for (int dx = x0; dx < x1; ++dx, d += 4, s += 4) {
            const unsigned sa = s[3];
            if (sa == 0) continue;
            const unsigned da = d[3];
            // Both cases reduce the formula below to a plain copy, so this only saves the
            // arithmetic.
            if (sa == 255 || da == 0) {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
                d[3] = static_cast<std::uint8_t>(sa);
                continue;
            }
            // out = src + dst * (1 - srcA), in 0..255*255 fixed point.
            const unsigned dw = da * (255 - sa);          // dst weight, x255
            const unsigned oa = sa * 255 + dw;            // out alpha, x255
            // Adding oa / 2 rounds to nearest. White at alpha 128 over opaque black: dw is 32385,
            // oa 65025, each channel 128 and the alpha 255. The sums stay below 17 million, well
            // within unsigned range.
            for (int c = 0; c < 3; ++c) d[c] = static_cast<std::uint8_t>((s[c] * sa * 255 + d[c] * dw + oa / 2) / oa);
            d[3] = static_cast<std::uint8_t>((oa + 127) / 255);
        }
    }
}

SurfacePtr resizeArea(const SDL_Surface* src, int w, int h) {
    if (!src || w <= 0 || h <= 0) return nullptr;
    SurfacePtr converted;
    if (src->format->format != SDL_PIXELFORMAT_RGBA32) {
        // The converted copy must live as long as src points into it, hence the variable outside
        // this block.
        converted = toRgba(src);
        src = converted.get();
        if (!src) return nullptr;
    }
    SurfacePtr out = makeRgbaSurface(w, h);
    if (!out) return nullptr;
    // Source pixels per target pixel, above 1 when shrinking.
    const double sx = static_cast<double>(src->w) / w, sy = static_cast<double>(src->h) / h;
    // Column coverage is the same for every row: compute it once.
    struct Span { int first, last; std::vector<double> weight; };
    auto spans = [](int n, double scale, int srcN) {
        std::vector<Span> v(n);
        for (int i = 0; i < n; ++i) {
            // Target pixel i covers the source range a to b, each source pixel weighted by its
            // overlap. At scale 2.5, pixel 1 covers 2.5 to 5: source pixels 2, 3 and 4 with
            // weights 0.5, 1 and 1.
            const double a = i * scale, b = std::min<double>(srcN, (i + 1) * scale);
            Span sp{static_cast<int>(std::floor(a)), std::min(srcN - 1, static_cast<int>(std::ceil(b)) - 1), {}};
            if (sp.last < sp.first) sp.last = sp.first;
            for (int k = sp.first; k <= sp.last; ++k)
                sp.weight.push_back(std::max(0.0, std::min<double>(b, k + 1) - std::max<double>(a, k)));
            // Upscaling: every target pixel samples one source pixel fully.
            if (scale < 1.0) sp.weight.assign(sp.weight.size(), 1.0);
            v[i] = std::move(sp);
        }
        return v;
    };
    const auto cols = spans(w, sx, src->w), rows = spans(h, sy, src->h);
    for (int y = 0; y < h; ++y) {
        const Span& ry = rows[y];
        std::uint8_t* d = row(out.get(), y);
        for (int x = 0; x < w; ++x) {
            const Span& cx = cols[x];
            double acc[4] = {0, 0, 0, 0}, total = 0;
            for (int j = ry.first; j <= ry.last; ++j) {
                const double wy = ry.weight[j - ry.first];
                const std::uint8_t* s = row(src, j);
                for (int i = cx.first; i <= cx.last; ++i) {
                    const double wgt = wy * cx.weight[i - cx.first];
                    const std::uint8_t* p = s + i * 4;
                    const double a = p[3] * wgt;
                    acc[0] += p[0] * a;
                    acc[1] += p[1] * a;
                    acc[2] += p[2] * a;
                    acc[3] += a;
                    total += wgt;
                }
            }
            std::uint8_t* q = d + x * 4;
            // With no alpha there is no colour to recover, and the division below would be by
            // zero.
            if (acc[3] <= 0 || total <= 0) {
                q[0] = q[1] = q[2] = q[3] = 0;
                continue;
            }
            // Colour is divided by the summed alpha, alpha by the summed weight. Opaque red
            // averaged equally with a transparent pixel stays 255 red and gets alpha 128.
            for (int c = 0; c < 3; ++c) q[c] = static_cast<std::uint8_t>(std::clamp(std::lround(acc[c] / acc[3]), 0L, 255L));
            q[3] = static_cast<std::uint8_t>(std::clamp(std::lround(acc[3] / total), 0L, 255L));
        }
    }
    return out;
}

// The comparison is strict, so a threshold of 0 counts any pixel that is not fully transparent. A
// null surface or failed conversion counts as 0.
int countOpaquePixels(const SDL_Surface* s, std::uint8_t threshold) {
    if (!s) return 0;
    SurfacePtr converted;
    if (s->format->format != SDL_PIXELFORMAT_RGBA32) {
        converted = toRgba(s);
        s = converted.get();
        if (!s) return 0;
    }
    int n = 0;
    for (int y = 0; y < s->h; ++y) {
        const std::uint8_t* p = row(s, y);
        for (int x = 0; x < s->w; ++x)
            if (p[x * 4 + 3] > threshold) ++n;
    }
    return n;
}

}  // namespace engine
