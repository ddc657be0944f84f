#pragma once
// Mirrors a horizontally filled bar into a percentage label and a marker
// riding along it, every frame.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

class IndicatorController : public engine::Component {
    SR_COMPONENT(IndicatorController)
public:
    // Scene data.
    engine::Ref<engine::Image> loadingProgress;
    engine::Ref<engine::Text> loadingProgressText;
    engine::Ref<engine::Transform> indicator;

    void update() override;
};
