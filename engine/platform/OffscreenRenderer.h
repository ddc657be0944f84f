#pragma once
// Drawing without a window: SDL's software renderer on a surface of the
// device screen's size, for screenshots of headless runs and for tests.
#include <SDL.h>

#include <filesystem>
#include <memory>

#include "engine/platform/RenderAssets.h"
#include "engine/platform/Surface.h"
#include "engine/platform/UiRenderer.h"

namespace engine {

class OffscreenRenderer {
public:
    explicit OffscreenRenderer(RenderAssets& assets);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // Draws the UI as it stands into the target, every queued drawing
    // command carried out. False, after a log line, when there is no target.
    bool draw();
    // draw(); the picture (RGBA32, device pixels) is a copy the caller
    // keeps. Null, after a log line, when drawing fails.
    SurfacePtr render();
    // render(), written as a PNG file (its folder is created).
    bool capture(const std::filesystem::path& file);

    UiRenderer* ui() { return ui_.get(); }

private:
    bool ensureTarget();

    RenderAssets& assets_;
    SurfacePtr target_;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<UiRenderer> ui_;
};

}  // namespace engine
