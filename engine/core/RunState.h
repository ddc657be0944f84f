#pragma once
// State that is reached through static accessors but belongs to one run of
// the engine: the screen profile and application settings (set up before the
// engine starts), the preference store pointer, the screenshot hook, content
// caches, the game's settings. Each owner registers how its state goes back
// to the start; the engine runs every reset in one place when it is dropped,
// so a test can build, run and drop an engine without leaking state into the
// next. The camera is the engine's own (Engine::camera()).
#include <functional>

namespace engine {

// Registers a reset, usually from a static initialiser of the module that
// owns the state. Resets run in registration order.
void registerRunStateReset(const char* owner, std::function<void()> reset);
// Runs every reset (the Engine's destructor, after its objects are gone).
void resetRunState();

}  // namespace engine

// At namespace scope in a .cpp: SR_RUN_STATE_RESET("screen") { ... }
#define SR_RUN_STATE_RESET(owner) SR_RUN_STATE_RESET_IMPL(owner, SR_RUN_STATE_CAT(sr_reset_, __LINE__))
#define SR_RUN_STATE_CAT_(a, b) a##b
#define SR_RUN_STATE_CAT(a, b) SR_RUN_STATE_CAT_(a, b)
#define SR_RUN_STATE_RESET_IMPL(owner, id)                                                        \
    static void SR_RUN_STATE_CAT(id, _fn)();                                                      \
    namespace {                                                                                   \
    [[maybe_unused]] const bool SR_RUN_STATE_CAT(id, _done) =                                     \
        (::engine::registerRunStateReset(owner, &SR_RUN_STATE_CAT(id, _fn)), true);               \
    }                                                                                             \
    static void SR_RUN_STATE_CAT(id, _fn)()
