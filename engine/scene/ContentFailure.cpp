/*
 * Logs a content failure and, with an engine current and its watch armed, turns it into a request
 * to quit, keeping the first message.
 */
#include "engine/scene/ContentFailure.h"

#include "engine/core/Log.h"

namespace engine::scene {

void failContent(const std::string& message, bool alreadyLogged) {
    if (!alreadyLogged) log::error(message);
    Engine* e = Engine::current();
    if (!e) return;
    auto* watch = e->findService<ContentFailureWatch>();
    if (!watch || !watch->armed) return;
    if (watch->failure.empty()) watch->failure = message;
    e->requestQuit();
}

}  // namespace engine::scene
