#pragma once
// A red text overlay of frame rate and memory figures on top of every
// screen, kept across scene changes. Only the first overlay lives.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class RealtimeStatsDisplay : public engine::Component {
    SR_COMPONENT(RealtimeStatsDisplay)
public:
    engine::Ref<engine::Text> statsText;
    float deltaTime = 0;  // smoothed frame time, seconds

    static RealtimeStatsDisplay* Instance() { return instance.get(); }

    // Adopts the text of an existing "StatsCanvas", or builds the canvas.
    void CreateCanvasAndText();
    // The overlay's text for a smoothed frame time and the memory figures.
    static std::string StatsLine(float smoothedDelta, const struct MemoryFigures& m);

    void awake() override;
    void update() override;

private:
    static inline engine::Ref<RealtimeStatsDisplay> instance;
};
