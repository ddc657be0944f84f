#pragma once
// A scene built in code for the harness's own tests, so they need no scene
// files: "Probe" holds
//   Root (TouchLog, LifeProbe)
//     Button  rect 1 x 1 world units centred at (1, 2)   -> screen (732, 1344) on the phone
//     Label   Text "Hello"
//     Hidden  inactive
//     Far     centred at (100, 0), off screen
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"

namespace engine::probe {

struct TouchSample {
    std::int64_t frame;
    Touch touch;
};

// What the probe saw; survives the harness (tests read it after a run).
struct Record {
    static inline std::vector<TouchSample> touches;
    static inline std::vector<bool> pauses;
    static inline std::vector<std::string> keysDown;
    static inline int updates = 0;
    static inline bool quitHookRan = false;
    static inline int quitAtFrame = -1;  // Application::quit() in that frame
    static void reset() {
        touches.clear();
        pauses.clear();
        keysDown.clear();
        updates = 0;
        quitHookRan = false;
        quitAtFrame = -1;
    }
};

class TouchLog : public Component {
public:
    void update() override {
        for (const Touch& t : Input::touches()) Record::touches.push_back({Time::frameCount(), t});
        for (Key k : {Key::Space, Key::Escape, Key::Home})
            if (Input::getKeyDown(k)) Record::keysDown.emplace_back(keyName(k));
    }
};

class LifeProbe : public Component {
public:
    void update() override {
        ++Record::updates;
        if (Record::quitAtFrame >= 0 && Time::frameCount() == Record::quitAtFrame) Application::quit();
    }
    void onApplicationPause(bool paused) override { Record::pauses.push_back(paused); }
    void onApplicationQuit() override {
        Record::quitHookRan = true;
        // Written during the quit hooks: must reach the disk.
        prefs().setInt("QuitFrames", Record::updates);
    }
};

inline void buildProbe(Scene& scene) {
    GameObject& root = GameObject::createIn(scene, "Root");
    root.addComponent<TouchLog>();
    root.addComponent<LifeProbe>();
    auto rectAt = [&](const char* name, Vec3 pos) -> GameObject& {
        GameObject& g = GameObject::create(name, &root);
        g.transform().makeRect();
        g.transform().setSizeDelta({1, 1});
        g.transform().setLocalPosition(pos);
        return g;
    };
    rectAt("Button", {1, 2, 0});
    rectAt("Label", {0, 0, 0}).addComponent<Text>().setText("Hello");
    rectAt("Hidden", {0, 0, 0}).setActive(false);
    rectAt("Far", {100, 0, 0});
}

// Scene loader for "Probe" (anything else does not exist).
inline void installProbeLoader() {
    SceneManager::setLoader([](Scene& scene, std::string_view name) {
        if (name != "Probe") return false;
        buildProbe(scene);
        return true;
    });
}

// The Button's centre on the phone profile: camera half height 5 -> 192 px per unit.
constexpr Vec2 kButtonPx{540 + 192, 960 + 2 * 192};

}  // namespace engine::probe
