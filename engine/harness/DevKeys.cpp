/*
 * Holds one process-wide switch, off until set; relaxed access suffices because it guards no other
 * data.
 */
#include "engine/harness/DevKeys.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<bool> g_devKeys{false};
}

bool devKeysEnabled() { return g_devKeys.load(std::memory_order_relaxed); }
void setDevKeysEnabled(bool on) { g_devKeys.store(on, std::memory_order_relaxed); }

}  // namespace engine
