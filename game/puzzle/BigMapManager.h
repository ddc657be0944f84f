#pragma once
// The big map: one button and one progress image per big room. Every time
// the map opens it works out from the highest room reached which big rooms
// are open, how far the next one is, and wires the open ones to start.
#include <vector>

#include "engine/core/Object.h"
#include "game/framework/Singleton.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

class BigMapManager : public KORM::TakeOverSingleton<BigMapManager> {
    SR_COMPONENT(BigMapManager)
public:
    std::vector<engine::Ref<engine::Image>> imgFills;      // big room k + 1 at index k
    std::vector<engine::Ref<engine::Button>> bigMapButtons;  // same order and count

    void SetupBigMap();
    void awake() override;
    // Adds a start of big room i (1-based) to the button's click.
    void PlayBigMap(engine::Button& button, int i);
};
