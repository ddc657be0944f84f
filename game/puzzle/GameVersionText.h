#pragma once
// The version label: "v" and the application's version, set each time it shows.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

class GameVersionText : public engine::Component {
    SR_COMPONENT(GameVersionText)
public:
    engine::Ref<engine::Text> txt;

    void onEnable() override;
};
