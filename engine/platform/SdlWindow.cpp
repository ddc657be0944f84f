/*
 * Shows the engine's UI in a desktop window and feeds the window's input back to the engine.
 * open() builds the window, renderer, device-sized frame texture, assets and UI renderer in that
 * order, and the rest relies on them. pumpEvents() translates SDL events, present() draws the UI
 * into the frame texture and scales that onto the window, and measureStepUs() paces the loop and
 * reports the time passed. letterbox() is the shared geometry: drawing and pointer input both use
 * it, so a click lands on what is seen under it.
 */
#include "engine/platform/SdlWindow.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/platform/PngCapture.h"

namespace engine {

SdlWindow::SdlWindow() = default;

// Everything made from the renderer goes before the renderer, and the renderer before its window.
// Each handle is checked because open() may have stopped halfway; it leaves its cleanup to this
// destructor.
SdlWindow::~SdlWindow() {
    ui_.reset();
    if (frame_) SDL_DestroyTexture(frame_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::open(const DeviceProfile& profile, const std::string& title) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log::error(fmt::format("Window: no video, so no window ({}); without a display run with --headless, "
                               "or under xvfb-run -a",
                               SDL_GetError()));
        return false;
    }
    // Set as soon as the subsystem is up, so the destructor shuts it down even if a later step
    // fails.
    videoStarted_ = true;
    // SDL keeps the screen awake by default; the game decides (present()).
    SDL_EnableScreenSaver();
    width_ = profile.width;
    height_ = profile.height;
    // As large as fits on the desktop, never larger than the device.
    SDL_Rect usable{0, 0, 1280, 800};
    // If this fails, the 1280x800 set above stands in for the desktop size.
    SDL_GetDisplayUsableBounds(0, &usable);
    // The 0.92 leaves some room around the window, and the 1.0 stops it growing past the device
    // size. A 1080x1920 device on a 1920x1080 desktop gives min(1, 1.64, 0.5175), so a 558x993
    // window.
    const float fit = std::min({1.0f, 0.92f * usable.w / width_, 0.92f * usable.h / height_});
    const int ww = std::max(1, static_cast<int>(width_ * fit)), wh = std::max(1, static_cast<int>(height_ * fit));
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        log::error(fmt::format("Window: cannot open one ({})", SDL_GetError()));
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    // Falls back to software rendering when no accelerated renderer with vsync can be made. Both
    // attempts ask for render targets, which the frame texture needs.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) {
        log::error(fmt::format("Window: no renderer ({})", SDL_GetError()));
        return false;
    }
    // Sized in device pixels, not window size, so resizing the window changes only the final
    // scaling and never the UI's resolution.
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width_, height_);
    if (!frame_) {
        log::error(fmt::format("Window: no {}x{} frame ({})", width_, height_, SDL_GetError()));
        return false;
    }
    SDL_SetTextureScaleMode(frame_, SDL_ScaleModeLinear);
    // RenderAssets throws when a font is missing; that becomes an ordinary false here like the
    // other failures.
    try {
        assets_ = std::make_unique<RenderAssets>();
    } catch (const std::exception& e) {
        log::error(fmt::format("Window: {}", e.what()));
        return false;
    }
    ui_ = std::make_unique<UiRenderer>(renderer_, *assets_);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    log::info(fmt::format("Window: {}x{} device on a {}x{} window ({})", width_, height_, ww, wh,
                          info.name ? info.name : "?"));
    return true;
}

// Finds the largest centred fit that keeps the aspect ratio, in window points. A 1080x1920 device
// in a 540x1200 window gives scale min(0.5, 0.625) = 0.5, so x is 0 and y is 120, leaving bars
// above and below.
SdlWindow::Box SdlWindow::letterbox() const {
    int ww = 1, wh = 1;
    if (window_) SDL_GetWindowSize(window_, &ww, &wh);
    const float scale = std::min(float(ww) / width_, float(wh) / height_);
    return {(ww - width_ * scale) / 2, (wh - height_ * scale) / 2, scale};
}

// Undoes the letterbox and flips y, since window points grow downwards and device pixels upwards.
// With scale 0.5 and y offset 120 on a 1920-high device, wy = 120 becomes 1920, the top edge. The
// result is clamped even when the point is outside, so a drag into the bars still has a usable
// position; out is left untouched only when the scale is not positive.
bool SdlWindow::toDevice(float wx, float wy, Vec2& out) const {
    const Box b = letterbox();
    if (!(b.scale > 0)) return false;
    const float x = (wx - b.x) / b.scale, y = (wy - b.y) / b.scale;
    out = {std::clamp(x, 0.0f, float(width_)), std::clamp(float(height_) - y, 0.0f, float(height_))};
    return x >= 0 && y >= 0 && x <= width_ && y <= height_;
}

Key SdlWindow::keyFor(SDL_Keycode k) {
    // Letters and digits are mapped by offset, so Key must keep A to Z and Num0 to Num9
    // consecutive and in order: SDLK_c is 2 past SDLK_a and gives Key::A + 2.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    switch (k) {
        case SDLK_SPACE: return Key::Space;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;  // the device's back key
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_HOME:
        case SDLK_AC_HOME: return Key::Home;
        case SDLK_MENU:
        case SDLK_APPLICATION: return Key::Menu;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_F1: return Key::F1;
        case SDLK_F2: return Key::F2;
        case SDLK_F3: return Key::F3;
        case SDLK_F12: return Key::F12;
        default: return Key::None;
    }
}

// Maps SDL's finger ids, which can be any number, to small pointer numbers. Returns -1 for an
// unknown finger when create is false, which is how touches that began outside the picture stay
// ignored.
int SdlWindow::fingerFor(SDL_FingerID id, bool create) {
    if (auto it = fingers_.find(id); it != fingers_.end()) return it->second;
    if (!create) return -1;
    // Finger 0 is the mouse; touches take the lowest free number above it.
    int n = 1;
    // Tries 1, 2, 3... until no held finger has the number. With 1 and 3 in use, the next touch
    // gets 2.
    for (bool taken = true; taken; ++n) {
        taken = false;
        for (auto& [k, v] : fingers_)
            if (v == n) taken = true;
        if (!taken) break;
    }
    fingers_[id] = n;
    return n;
}

bool SdlWindow::pumpEvents(Engine& engine) {
    Input& in = engine.input();
    bool open = true;
    SDL_Event e;
    // The queue is drained even after a quit event, so releases queued behind it still reach the
    // input.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                // The close button, the desktop's quit or a termination signal.
                if (open) log::info("Window: closed; quitting");
                open = false;
                break;
            case SDL_WINDOWEVENT:
                composeNext_ = true;
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    engine.setPaused(true);
                if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    engine.setPaused(false);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // SDL also reports touches as mouse events; those are dropped because the finger
                // cases below handle them, and one tap would otherwise count twice.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                Vec2 p;
                const bool inside = toDevice(float(e.button.x), float(e.button.y), p);
                if (e.type == SDL_MOUSEBUTTONDOWN && inside) {
                    in.pointerDown(0, p);
                    mouseHeld_ = true;
                } else if (e.type == SDL_MOUSEBUTTONUP && mouseHeld_) {
                    in.pointerUp(0, p);
                    mouseHeld_ = false;
                }
                break;
            }
            case SDL_MOUSEMOTION: {
                if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseHeld_) break;
                Vec2 p;
                toDevice(float(e.motion.x), float(e.motion.y), p);
                in.pointerMove(0, p);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int ww = 1, wh = 1;
                SDL_GetWindowSize(window_, &ww, &wh);
                Vec2 p;
                // Touch positions arrive as fractions of the window, so they are scaled to window
                // points first: 0.5 across a 540-wide window is 270.
                const bool inside = toDevice(e.tfinger.x * ww, e.tfinger.y * wh, p);
                // Only a press inside the picture may claim a number; motion and release look up
                // an existing one.
                const int f = fingerFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN && inside);
                if (f < 0) break;
                if (e.type == SDL_FINGERDOWN) in.pointerDown(f, p);
                else if (e.type == SDL_FINGERMOTION) in.pointerMove(f, p);
                else {
                    in.pointerUp(f, p);
                    // Frees the number for the next touch. It comes after pointerUp(), which still
                    // reports under it.
                    fingers_.erase(e.tfinger.fingerId);
                }
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Auto-repeat is dropped, so a held key gives one keyDown() and one keyUp().
                if (e.key.repeat) break;
                const Key k = keyFor(e.key.keysym.sym);
                if (k == Key::None) break;
                if (e.type == SDL_KEYDOWN) in.keyDown(k);
                else in.keyUp(k);
                break;
            }
            default: break;
        }
    }
    return open;
}

void SdlWindow::present(Engine&) {
    if (!renderer_ || !ui_) return;
    // "Never sleep" (-1) keeps the desktop's screen saver off while we run.
    const bool awake = Application::sleepTimeout() == -1;
    // SDL is called only when the setting changes, not on each frame.
    if (awake != keepAwake_) {
        keepAwake_ = awake;
        if (awake) SDL_DisableScreenSaver();
        else SDL_EnableScreenSaver();
    }
    // Composing costs the most under a software GL: an idle menu costs
    // only this walk over the draw list.
    const std::uint64_t signature = ui_->signature();
    // The first frame is always composed, because composeNext_ starts true whatever the signature
    // is.
    if (signature == shownSignature_ && !composeNext_) return;
    shownSignature_ = signature;
    composeNext_ = false;
    SDL_SetRenderTarget(renderer_, frame_);
    ui_->draw();
    // Back to the window as target; the clip is then lifted so the black clear reaches the bars as
    // well as the picture.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // Window points may be fewer than output pixels (high-DPI screens).
    int ow = 1, oh = 1, ww = 1, wh = 1;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    SDL_GetWindowSize(window_, &ww, &wh);
    const Box b = letterbox();
    // Output pixels per window point. On a 540-point window with 1080 output pixels sx is 2, which
    // doubles the letterbox's offset and width.
    const float sx = float(ow) / ww, sy = float(oh) / wh;
    const SDL_FRect dst{b.x * sx, b.y * sy, width_ * b.scale * sx, height_ * b.scale * sy};
    SDL_RenderCopyF(renderer_, frame_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
}

// Returns the microseconds since the previous call, sleeping first if the frame came in under the
// target rate. lastTick_ holds microseconds, with 0 meaning no call yet; that first call has
// nothing to measure and reports one frame at 60 a second.
std::int64_t SdlWindow::measureStepUs() {
    const std::uint64_t freq = SDL_GetPerformanceFrequency();
    auto nowUs = [freq] { return static_cast<std::int64_t>(SDL_GetPerformanceCounter() * 1'000'000.0 / freq); };
    if (lastTick_ == 0) {
        lastTick_ = static_cast<std::uint64_t>(nowUs());
        return 16667;
    }
    // Vsync paces presenting already; the target rate caps it further (and
    // paces drivers without vsync).
    // Without a target the cap is 60 a second: a frame that presents
    // nothing has no vsync to wait for.
    const int fps = Application::targetFrameRate() > 0 ? Application::targetFrameRate() : 60;
    const std::int64_t minStep = 1'000'000 / fps;
    std::int64_t elapsed = nowUs() - static_cast<std::int64_t>(lastTick_);
    if (elapsed < minStep) {
        // SDL_Delay takes whole milliseconds, so the wait is rounded down: at 60 a second, 10000
        // us elapsed leaves 6666, a 6 ms sleep. The time is then measured again, because the sleep
        // may last longer than asked.
        SDL_Delay(static_cast<Uint32>((minStep - elapsed) / 1000));
        elapsed = nowUs() - static_cast<std::int64_t>(lastTick_);
    }
    lastTick_ = static_cast<std::uint64_t>(nowUs());
    // At least 1, so callers never get a zero or negative step.
    return std::max<std::int64_t>(1, elapsed);
}

// window_ may still be null if opening failed; SDL then shows the box without a parent.
void SdlWindow::showFatalMessage(const std::string& text) {
    // A modal box of the desktop's own: it shows whatever state the frame was in.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Sticker Rooms cannot go on", text.c_str(), window_);
}

// Saves the last composed frame at device resolution, without the bars or the window's scaling.
bool SdlWindow::screenshot(const std::filesystem::path& file) {
    if (!renderer_ || !frame_) {
        log::error("Screenshot: no window open");
        return false;
    }
    SurfacePtr picture = makeRgbaSurface(width_, height_);
    SDL_SetRenderTarget(renderer_, frame_);
    const int rc = picture ? SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, picture->pixels, picture->pitch) : -1;
    // The target is reset before the result is checked, so a failed read does not leave later
    // drawing aimed at the frame texture.
    SDL_SetRenderTarget(renderer_, nullptr);
    if (rc != 0) {
        log::error(fmt::format("Screenshot: cannot read the frame ({})", SDL_GetError()));
        return false;
    }
    SDL_SetSurfaceBlendMode(picture.get(), SDL_BLENDMODE_NONE);
    // A bare file name has no parent path, so it is saved in the current directory.
    const std::filesystem::path base = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    return savePng(picture.get(), base, file.filename()).has_value();
}

}  // namespace engine
