#pragma once
// The curtain shown when a screen change starts: it fills its bar over a
// short moment of real time and then hides itself, each time it is shown.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
}

class TransitionOverlay : public engine::Component {
    SR_COMPONENT(TransitionOverlay)
public:
    // Scene data.
    float duration = 0.6f;                // seconds of real time
    engine::Ref<engine::Image> bar;       // filled from 0 to 1 meanwhile, optional

    void onEnable() override;
    void update() override;

private:
    float elapsed_ = 0;
};
