#pragma once
// A content file that fails while the game runs (a scene after the first, a
// room when it is played) leaves nothing a player can use on screen: a
// loading bar at 100 % for ever, an empty play area. Such a failure ends the
// run instead. The harness arms the watch once its first scene stands and,
// after the frame, ends the run with exit 1 and the message on stderr (and
// on screen in a window). Unarmed (tests that build scenes in code, a
// harness loading scenes on a test's behalf) a failure is only logged.
#include <string>

#include "engine/core/Engine.h"

namespace engine::scene {

struct ContentFailureWatch : EngineService {
    bool armed = false;
    std::string failure;  // the first failure while armed; empty when none
};

// Logs the message as an error and, when the current engine's watch is
// armed, keeps the first one and asks the engine to quit.
// alreadyLogged: the caller has logged it its own way.
void failContent(const std::string& message, bool alreadyLogged = false);

}  // namespace engine::scene
