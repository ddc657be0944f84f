// sticker-rooms: the harness runs the engine; the game plugs its start-up in
// through the game hook (the engine itself knows nothing of the game).
#include "engine/harness/Harness.h"
#include "game/framework/FrameworkStart.h"
#include "game/puzzle/AutoplayBot.h"
#include "game/services/AnalyticsConnection.h"
#include "sdk/common/Services.h"

int main(int argc, char** argv) {
    engine::Harness harness;
    harness.setGameHook([](engine::Harness& h) {
        // The main-thread queue and the routine runner exist before the first
        // scene, so worker-thread log lines of the loading scene have a home.
        KORM::StartFramework();
        // Analytics events are appended to <data-dir>/analytics.jsonl.
        analytics::connect(h.dataDir());
        // The stand-in ad and consent SDKs answer from their plan (--services).
        sdk::Services::install(h.engine(), h.options().servicesPlan, h.contentDir(), h.dataDir());
        // The developer capture key draws through the window when there is one.
        if (engine::Presenter* window = h.presenter(); window && !engine::screenshotHook())
            engine::setScreenshotHook([window](const std::filesystem::path& file) { return window->screenshot(file); });
        if (h.options().autoplay >= 0) AutoplayBot::install(h.engine(), h.options().autoplay);
    });
    return harness.run(argc, argv);
}
