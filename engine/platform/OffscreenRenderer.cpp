/*
 * Keeps a software renderer bound to a surface of the current screen size and layers three steps
 * on it: draw() paints, render() copies the result out, capture() saves that copy. Each goes
 * through ensureTarget() first, so a size change is picked up at the next drawing.
 */
#include "engine/platform/OffscreenRenderer.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/platform/PngCapture.h"

namespace engine {

OffscreenRenderer::OffscreenRenderer(RenderAssets& assets) : assets_(assets) {}

OffscreenRenderer::~OffscreenRenderer() {
    ui_.reset();  // its textures belong to the renderer
    if (renderer_) SDL_DestroyRenderer(renderer_);
}

bool OffscreenRenderer::ensureTarget() {
    const int w = Screen::width(), h = Screen::height();
    if (target_ && target_->w == w && target_->h == h) return true;
    // Teardown runs from user to used: the UI's textures, then the renderer, then the surface it
    // draws on, which the assignment below replaces.
    ui_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    target_ = makeRgbaSurface(w, h);
    if (target_) renderer_ = SDL_CreateSoftwareRenderer(target_.get());
    if (!renderer_) {
        log::error(fmt::format("Drawing: no software renderer for {}x{}: {}", w, h, SDL_GetError()));
        // Without a target the size test above cannot succeed, so the next call tries again.
        target_.reset();
        return false;
    }
    ui_ = std::make_unique<UiRenderer>(renderer_, assets_);
    return true;
}

bool OffscreenRenderer::draw() {
    if (!ensureTarget()) return false;
    ui_->draw();
    // The software renderer batches; the pixels are only there after a flush.
    SDL_RenderFlush(renderer_);
    return true;
}

SurfacePtr OffscreenRenderer::render() {
    if (!draw()) return nullptr;
    SurfacePtr copy = toRgba(target_.get());
    // The screen has no transparency: a capture is opaque like a display.
    if (copy) SDL_SetSurfaceBlendMode(copy.get(), SDL_BLENDMODE_NONE);
    return copy;
}

bool OffscreenRenderer::capture(const std::filesystem::path& file) {
    SurfacePtr picture = render();
    if (!picture) return false;
    // savePng wants a base folder and a relative path: "shots/a.png" splits into "shots" and
    // "a.png", a bare "a.png" into "." and "a.png".
    const std::filesystem::path base = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    return savePng(picture.get(), base, file.filename()).has_value();
}

}  // namespace engine
