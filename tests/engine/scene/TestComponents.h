#pragma once
// Small component types the scene tests build from files.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine::test {

// Hook calls of every HookProbe, as "label.hook".
std::vector<std::string>& hookLog();

class HookProbe : public Component {
    SR_COMPONENT(HookProbe)
public:
    std::string label = "?";
    void awake() override { hookLog().push_back(label + ".awake"); }
    void onEnable() override { hookLog().push_back(label + ".enable"); }
    void start() override { hookLog().push_back(label + ".start"); }
    void onDisable() override { hookLog().push_back(label + ".disable"); }
};

// One field of each kind a file can set.
class Holder : public Component {
    SR_COMPONENT(Holder)
public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string text;
    Vec2 point;
    Color tint;
    Sprite icon;
    AudioClip sound;
    std::optional<int> limit;
    Ref<GameObject> target;
    Ref<HookProbe> probe;
    std::vector<Ref<GameObject>> items;
};

// A scene-bound listener list: target object, method name, optional argument.
struct TestEvent {
    struct Call {
        Ref<GameObject> target;
        std::string method;
        Arg arg;
    };
    std::vector<Call> calls;
    void invoke() const;
};

class TestButton : public Component {
    SR_COMPONENT(TestButton)
public:
    TestEvent onClick;
    int roomID = 0;
};

class TestGameManager : public Component {
    SR_COMPONENT(TestGameManager)
public:
    std::vector<int> played;
    std::vector<std::string> named;
    void PlayGame(int room) { played.push_back(room); }
    void Announce(std::string what) { named.push_back(std::move(what)); }
};

}  // namespace engine::test
