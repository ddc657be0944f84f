#pragma once
// A bare engine stepped with a fixed 1/60 s frame, for core tests.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine::test {

class CoreFixture : public ::testing::Test {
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
    Engine& eng() { return *engine_; }
    std::unique_ptr<Engine> engine_;
};

}  // namespace engine::test
