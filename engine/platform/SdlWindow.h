#pragma once
// The game's window: portrait, the device profile's screen drawn at its own
// resolution into an off-screen frame that is scaled to fit the window and
// letterboxed; resizable, vsync when the driver has it. Mouse and touch
// become pointer input in device pixels, keys engine keys, minimising or
// losing focus pauses the engine.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>

#include "engine/platform/Presenter.h"
#include "engine/platform/RenderAssets.h"
#include "engine/platform/UiRenderer.h"

namespace engine {

enum class Key;

class SdlWindow : public Presenter {
public:
    SdlWindow();
    ~SdlWindow() override;

    bool open(const DeviceProfile& profile, const std::string& title) override;
    bool pumpEvents(Engine& engine) override;
    void present(Engine& engine) override;
    std::int64_t measureStepUs() override;
    bool screenshot(const std::filesystem::path& file) override;
    void showFatalMessage(const std::string& text) override;

    // Window points to device pixels (origin bottom-left); false outside
    // the letterboxed picture.
    bool toDevice(float wx, float wy, Vec2& out) const;
    static Key keyFor(SDL_Keycode k);
    SDL_Window* sdlWindow() const { return window_; }
    UiRenderer* ui() const { return ui_.get(); }

private:
    struct Box {
        float x, y, scale;  // the picture's place in window points
    };
    Box letterbox() const;
    int fingerFor(SDL_FingerID id, bool create);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* frame_ = nullptr;
    int width_ = 0, height_ = 0;  // device pixels
    std::unique_ptr<RenderAssets> assets_;
    std::unique_ptr<UiRenderer> ui_;
    bool videoStarted_ = false;
    bool mouseHeld_ = false;
    bool keepAwake_ = false;
    // A frame whose picture did not change is not composed or presented
    // again; a window event (exposed, resized, restored) forces it.
    std::uint64_t shownSignature_ = 0;
    bool composeNext_ = true;
    std::map<SDL_FingerID, int> fingers_;
    std::uint64_t lastTick_ = 0;
};

}  // namespace engine
