#pragma once
// Switches an image between its current-level look (sprite 0) and its other look (sprite 1).
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
}

class LevelItem : public engine::Component {
    SR_COMPONENT(LevelItem)
public:
    engine::Ref<engine::Image> levelImage;
    std::vector<engine::Sprite> levelSprites;

    void SetCurrentLevelSprite();
    void SetLevelSprite();
};
