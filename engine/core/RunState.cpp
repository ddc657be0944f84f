#include "engine/core/RunState.h"

#include <exception>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {
struct Reset {
    const char* owner;
    std::function<void()> fn;
};
// Filled from static initialisers of other files: built on first use.
std::vector<Reset>& resets() {
    static std::vector<Reset> list;
    return list;
}
}  // namespace

void registerRunStateReset(const char* owner, std::function<void()> reset) {
    resets().push_back({owner, std::move(reset)});
}

void resetRunState() {
    for (auto& r : resets()) {
        try {
            r.fn();
        } catch (const std::exception& ex) {
            log::error(std::string("Resetting ") + r.owner + " failed: " + ex.what());
        }
    }
}

}  // namespace engine
