#pragma once
// An engine stepped frame by frame (1/60 s unless a test picks its step),
// and a component that runs a test's code in its update.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenService.h"
#include "engine/tween/Tweens.h"

namespace engine::test {

class RunInUpdate : public Component {
public:
    std::function<void()> fn;
    void update() override {
        if (auto f = std::exchange(fn, nullptr)) f();
    }
};

class TweenFixture : public ::testing::Test {
protected:
    static constexpr std::int64_t kStepUs = 16'667;
    void SetUp() override {
        log::clearCaptured();
        engine_ = std::make_unique<Engine>();
    }
    void TearDown() override { engine_.reset(); }
    void step(int frames = 1, std::int64_t us = kStepUs) {
        for (int i = 0; i < frames; ++i) engine_->frame(us);
    }
    GameObject& object(const char* name, Vec3 pos = {}) {
        auto& go = GameObject::create(name);
        go.transform().setPosition(pos);
        return go;
    }
    float x(GameObject& go) { return go.transform().position().x; }
    std::unique_ptr<Engine> engine_;
};

}  // namespace engine::test
