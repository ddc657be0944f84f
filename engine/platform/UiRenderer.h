#pragma once
#include <cstdint>
#include <vector>
// Draws the running engine's UI with an SDL renderer: the UI module's draw
// list (canvases by sort order, each depth-first with later siblings on
// top), images (sprites, emoji, shapes, downloaded textures, plain colour)
// with tint, alpha and fill, raw images, texts, a panel with the animation's
// name for skeletal graphics, and a burst of sparkles over everything for
// each particle effect that plays, then the screen labels (ScreenLabels.h). The target is the device screen in device
// pixels (Screen::width() x Screen::height()); a window scales it to fit.
#include <SDL.h>

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/platform/RenderAssets.h"
#include "engine/platform/TextureCache.h"

namespace engine {

class Graphic;
class Image;
class ParticleSystem;
class SkeletonGraphic;
class RawImage;
class Text;
class Transform;
struct ScreenLabel;

class UiRenderer {
public:
    UiRenderer(SDL_Renderer* renderer, RenderAssets& assets);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Clears the target and draws the UI as it stands (laying it out first).
    void draw();
    // What draw() would put on the target, as a hash, without drawing
    // anything: every quad with its texture, uv and colour, every clip and
    // the clear colour. A window composes a frame only when this moved.
    std::uint64_t signature();

    // Behind every canvas (what letterboxing shows too).
    Color clearColor{0.10f, 0.10f, 0.12f, 1};
    // Off: texts are left out, so a check can see what is drawn behind them.
    bool drawTexts = true;

    struct Stats {
        int images = 0, rawImages = 0, texts = 0, skeletons = 0, bursts = 0, labels = 0;
        int clipped = 0;      // items drawn inside a mask
        int skipped = 0;      // nothing to draw (empty text, zero size, no drawer)
    };
    const Stats& lastFrame() const { return stats_; }
    TextureCache& textures() { return textures_; }

private:
    std::vector<ParticleSystem*> particles_;
    std::uint64_t particlesVersion_ = ~std::uint64_t{0};
    struct Quad {
        float x0, y0, x1, y1;  // target pixels, y down
    };
    // A local rectangle of t on the target.
    Quad toTarget(const Transform& t, const Rect& local) const;
    // Target pixels per local unit of t, along x and y.
    Vec2 pixelsPerUnit(const Transform& t) const;
    void fill(const Quad& q, SDL_Texture* tex, const Rect& uv, Color c);
    void setClip(const SDL_Rect* clip);
    // Both passes: clear, the draw list, effects, labels.
    void paint();
    template <typename T>
    void mix(const T& value);

    void drawImage(Image& img);
    void drawRawImage(RawImage& raw);
    void drawText(Text& text);
    void drawSkeleton(SkeletonGraphic& g);
    void drawBurst(ParticleSystem& p);
    void drawLabel(const ScreenLabel& label);

    SDL_Renderer* renderer_;
    RenderAssets& assets_;
    TextureCache textures_;
    Stats stats_;
    bool measuring_ = false;
    std::uint64_t hash_ = 0;
    std::set<std::string> warnedTypes_;
    std::unordered_map<std::string, SharedSurface> labels_;
};

}  // namespace engine
