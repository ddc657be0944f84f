#pragma once
// An engine stepped with a fixed 1/60 s frame, objects with box colliders and
// a component that records the trigger events its object receives.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"

namespace engine::test {

// "Receiver enter Other" / "Receiver exit Other", in delivery order.
inline std::vector<std::string>& triggerLog() {
    static std::vector<std::string> log;
    return log;
}

class TriggerRecorder : public Component {
    SR_COMPONENT(TriggerRecorder)
public:
    std::vector<std::string> otherTags;
    std::vector<Ref<Collider2D>> others;
    void onTriggerEnter2D(Collider2D& other) override { record("enter", other); }
    void onTriggerExit2D(Collider2D& other) override { record("exit", other); }

private:
    void record(const char* kind, Collider2D& other) {
        triggerLog().push_back(gameObject().name() + " " + kind + " " + other.gameObject().name());
        otherTags.push_back(other.gameObject().tag());
        others.emplace_back(&other);
    }
};

class PhysicsFixture : public ::testing::Test {
protected:
    static constexpr std::int64_t kStepUs = 16'667;
    void SetUp() override {
        log::clearCaptured();
        triggerLog().clear();
        engine_ = std::make_unique<Engine>();
    }
    void TearDown() override {
        engine_.reset();
        triggerLog().clear();
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine_->frame(kStepUs);
    }
    // An object at a world position with a box collider and a recorder.
    GameObject& body(const std::string& name, Vec3 pos, Vec2 size, bool trigger, GameObject* parent = nullptr) {
        auto& go = GameObject::create(name, parent);
        go.transform().setPosition(pos);
        auto& box = go.addComponent<BoxCollider2D>();
        box.size = size;
        box.isTrigger = trigger;
        go.addComponent<TriggerRecorder>();
        return go;
    }
    std::vector<std::string> takeLog() {
        auto out = triggerLog();
        triggerLog().clear();
        return out;
    }
    std::unique_ptr<Engine> engine_;
};

using Lines = std::vector<std::string>;

}  // namespace engine::test
