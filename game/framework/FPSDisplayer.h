#pragma once
// A green frame-time label drawn by the immediate-mode label pass.
#include "engine/core/Component.h"
#include "game/framework/GuiLabels.h"

class FPSDisplayer : public engine::Component, public GuiDrawer {
    SR_COMPONENT(FPSDisplayer)
public:
    float deltaTime = 0;  // smoothed frame time, seconds

    // The label for a screen of the given size and a smoothed frame time.
    static GuiLabel MakeLabel(int screenWidth, int screenHeight, float smoothedDelta);

    void update() override;
    void onEnable() override;
    void onDisable() override;
    void onGUI() override;
};
