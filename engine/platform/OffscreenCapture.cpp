/*
 * Builds a capture callable that creates its assets and renderer on the first call and reuses them
 * afterwards.
 */
#include "engine/platform/OffscreenCapture.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/OffscreenRenderer.h"

namespace engine {

std::function<bool(const std::filesystem::path& file)> makeOffscreenCapture() {
    // Members are destroyed in reverse order, so the renderer goes before the assets it refers to.
    struct State {
        std::unique_ptr<RenderAssets> assets;
        std::unique_ptr<OffscreenRenderer> renderer;
    };
    // Shared because std::function needs a copyable callable; copies use the same renderer.
    auto state = std::make_shared<State>();
    return [state](const std::filesystem::path& file) {
        if (!state->renderer) {
            try {
                // A failure leaves renderer null, so the next capture tries again.
                state->assets = std::make_unique<RenderAssets>();
            } catch (const std::exception& e) {
                log::error(std::string("Screenshot: ") + e.what());
                return false;
            }
            state->renderer = std::make_unique<OffscreenRenderer>(*state->assets);
        }
        return state->renderer->capture(file);
    };
}

}  // namespace engine
