#pragma once
// Fits its UI rectangle to the screen's safe area, once, at creation.
#include "engine/core/Component.h"

class SafeAreaFilter : public engine::Component {
    SR_COMPONENT(SafeAreaFilter)
public:
    void awake() override;
};
