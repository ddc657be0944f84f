#pragma once
// Two components kept for scenes that carry them; they do nothing.
#include "engine/core/Component.h"

class CustomLib : public engine::Component {
    SR_COMPONENT(CustomLib)
public:
    void start() override {}
    void update() override {}
};

class test : public engine::Component {
    SR_COMPONENT(test)
public:
    void start() override {}
    void update() override {}
};
