// sticker-rooms: the harness runs the engine; the game plugs its start-up in
// through the game hook (the engine itself knows nothing of the game).
#include "engine/harness/Harness.h"
#include "game/framework/FrameworkStart.h"

int main(int argc, char** argv) {
    engine::Harness harness;
    harness.setGameHook([](engine::Harness&) {
        // The main-thread queue and the routine runner exist before the first
        // scene, so worker-thread log lines of the loading scene have a home.
        KORM::StartFramework();
    });
    return harness.run(argc, argv);
}
