/*
 * Keeps the process-wide application settings and the random generator in one AppState, which the
 * static methods read and write. Quit and pause are the exception: they are passed to or asked of
 * the current Engine, and without one they do nothing or answer false. Random and newGuid share
 * the generator, so the order of their calls decides what each one gets.
 */
#include "engine/core/Application.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RunState.h"

namespace engine {

namespace {
struct AppState {
    Application::Config config;
    std::function<void(const std::string&)> urlHandler;
    std::vector<std::string> urls;
    int targetFps = 60;
    int sleepTimeout = -2;  // the platform's "system setting"
    // The fixed seed makes runs draw the same sequence until Random::seed is called.
    std::mt19937 rng{12345};
};
// Built on first use, so static initialisers elsewhere can call it safely in any order.
AppState& app() {
    static AppState s;
    return s;
}
}  // namespace

// Assigns in place: references handed out earlier stay valid but now see the defaults, and the
// generator is back at its first draw.
SR_RUN_STATE_RESET("the application settings") { app() = AppState{}; }

#ifndef SR_APP_VERSION
#define SR_APP_VERSION "0.0.0"
#endif
std::string Application::buildVersion() { return SR_APP_VERSION; }

Application::Config& Application::config() { return app().config; }
const std::string& Application::identifier() { return app().config.identifier; }
const std::string& Application::version() { return app().config.version; }
void Application::quit() {
    if (auto* e = Engine::current()) e->requestQuit();
}
bool Application::isQuitting() { return Engine::current() && Engine::get().quitRequested(); }
bool Application::isAndroid() { return app().config.android; }
bool Application::internetReachable() { return app().config.internet; }
void Application::openURL(const std::string& url) {
    // Recorded before the handler runs, so the address is listed even when no handler is set.
    app().urls.push_back(url);
    if (app().urlHandler) app().urlHandler(url);
}
void Application::setUrlHandler(std::function<void(const std::string&)> h) { app().urlHandler = std::move(h); }
const std::vector<std::string>& Application::openedUrls() { return app().urls; }
const std::filesystem::path& Application::dataDir() { return app().config.dataDir; }
int Application::targetFrameRate() { return app().targetFps; }
void Application::setTargetFrameRate(int fps) { app().targetFps = fps; }
int Application::sleepTimeout() { return app().sleepTimeout; }
void Application::setSleepTimeout(int t) { app().sleepTimeout = t; }
bool Application::isPaused() { return Engine::current() && Engine::get().paused(); }

void Random::seed(std::uint32_t s) { app().rng.seed(s); }
float Random::range(float a, float b) {
    if (b < a) std::swap(a, b);
    // Drawn on [0, 1] inclusive so both ends can come out.
    std::uniform_int_distribution<std::uint32_t> d(0, 1u << 24);
    // A float holds whole numbers up to 2^24 exactly, so no draw is rounded. range(2, 6) with a
    // draw of 2^23 gives t = 0.5 and returns 4.
    float t = float(d(app().rng)) / float(1u << 24);
    return a + (b - a) * t;
}
int Random::rangeInt(int a, int b) {
    // The upper bound is excluded: rangeInt(0, 3) gives 0, 1 or 2. An empty range returns a
    // without advancing the generator.
    if (b <= a) return a;
    std::uniform_int_distribution<int> d(a, b - 1);
    return d(app().rng);
}

std::string newGuid() {
    std::uniform_int_distribution<std::uint32_t> d(0, 0xffffffffu);
    std::uint8_t b[16];
    for (int i = 0; i < 16; i += 4) {
        std::uint32_t v = d(app().rng);
        // Lowest byte first by shifting, so one seed gives the same text on any byte order.
        for (int k = 0; k < 4; ++k) b[i + k] = std::uint8_t(v >> (8 * k));
    }
    // Sets the version 4 and variant bits of a random UUID: 0xff becomes 0x4f here and 0xbf in
    // byte 8.
    b[6] = std::uint8_t((b[6] & 0x0f) | 0x40);
    b[8] = std::uint8_t((b[8] & 0x3f) | 0x80);
    // 32 hex digits, 4 dashes and the closing null.
    char out[37];
    std::snprintf(out, sizeof out, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                  b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return out;
}

}  // namespace engine
