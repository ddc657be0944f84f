// sticker-rooms: the harness runs the engine; the game plugs its start-up in
// through the game hook (the engine itself knows nothing of the game).
#include "engine/harness/Harness.h"

int main(int argc, char** argv) {
    engine::Harness harness;
    harness.setGameHook([](engine::Harness&) {
        // The game's start-up registers here once the game library has one.
    });
    return harness.run(argc, argv);
}
