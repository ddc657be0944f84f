#pragma once
// What the harness needs from a real window. The platform's SDL window
// implements it; headless runs have none. It lives here, below the harness,
// so the window implements it without seeing the harness.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace engine {

class Engine;
struct DeviceProfile;

class Presenter {
public:
    virtual ~Presenter() = default;

    // Opens the window for the device profile (scaled down to fit the
    // desktop as the window sees fit). False, after logging why, when no
    // window can be opened; the harness then ends with a non-zero exit.
    virtual bool open(const DeviceProfile& profile, const std::string& title) = 0;

    // Drains the window's events: pointer and touch events go to
    // engine.input() in device pixels (origin bottom-left), keys as
    // engine::Key, minimise / focus loss as engine.setPaused(true) and the
    // way back as setPaused(false). Returns false when the window was closed.
    virtual bool pumpEvents(Engine& engine) = 0;

    // Draws the frame that has just run and shows it.
    virtual void present(Engine& engine) = 0;

    // The real time since the previous call in microseconds, after waiting
    // for the frame-rate target; the first call answers a nominal step.
    virtual std::int64_t measureStepUs() = 0;

    // Writes what the window shows as a PNG file; false (after logging why)
    // when it cannot.
    virtual bool screenshot(const std::filesystem::path& file) { return false; }

    // Shows why the run has to end (a content file that failed) until the
    // player dismisses it; returns at once when the window cannot.
    virtual void showFatalMessage(const std::string& text) {}
};

// Writes the current frame as a PNG: set by whoever can draw one (the
// window, or an off-screen renderer in headless runs). Scenario `screenshot`
// steps and --screenshot use it; without one they fail with a clear message.
// The hook goes with the engine it was set for (see RunState.h).
using ScreenshotHook = std::function<bool(const std::filesystem::path& file)>;
ScreenshotHook& screenshotHook();
void setScreenshotHook(ScreenshotHook hook);

}  // namespace engine
