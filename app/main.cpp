// sticker-rooms: the harness runs the engine; the game plugs its start-up in
// through the game hook (the engine itself knows nothing of the game).
#include "engine/harness/Harness.h"
#include "game/framework/FrameworkStart.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/puzzle/RoomFactory.h"
#include "tools/autoplay/AutoplayBot.h"
#include "game/services/AnalyticsConnection.h"
#include "game/services/RemoteConfigConnection.h"
#include "sdk/common/Services.h"

#include <iostream>
#include <optional>
#include <string>

int main(int argc, char** argv) {
    engine::Harness harness;
    // An autoplay run that gave up, or ended before its rooms were played,
    // did not do its job: it exits 1 with the reason.
    std::optional<std::string> autoplayFailure;
    harness.setGameHook([&](engine::Harness& h) {
        // The main-thread queue and the routine runner exist before the first
        // scene, so worker-thread log lines of the loading scene have a home.
        KORM::StartFramework();
        // Analytics events are appended to <data-dir>/analytics.jsonl.
        analytics::connect(h.dataDir());
        // Remote tuning from --remote-config, else the shipped defaults.
        remoteconfig::connect(h.contentDir(), h.options().remoteConfig);
        // The stand-in ad and consent SDKs answer from their plan (--services).
        sdk::Services::install(h.engine(), h.options().servicesPlan, h.contentDir(), h.dataDir())
            .setPictureSource([](engine::GameObject& holder, std::string_view roomFile) {
                // The house ad's pictures are our own rooms.
                return RoomFactory::drawPicture(std::string(roomFile), holder, holder.transform().sizeDelta());
            });
        // The developer capture key draws through the window when there is one.
        if (engine::Presenter* window = h.presenter(); window && !engine::screenshotHook())
            engine::setScreenshotHook([window](const std::filesystem::path& file) { return window->screenshot(file); });
        if (h.options().autoplay >= 0) {
            autoplayFailure = "the run ended before the autoplay bot had played its rooms";
            AutoplayBot::install(h.engine(), h.options().autoplay).onDone = [&](const AutoplayBot::Report& r) {
                if (r.finished) autoplayFailure.reset();
                else autoplayFailure = "the autoplay bot gave up: " + r.failure;
            };
        }
    });
    int code = harness.run(argc, argv);
    if (code == 0 && autoplayFailure) {
        std::cerr << "sticker-rooms: " << *autoplayFailure << '\n';
        code = 1;
    }
    return code;
}
