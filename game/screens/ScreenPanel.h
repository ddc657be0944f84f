#pragma once
// A panel of the menus that scene buttons open and close: opening shows it
// and plays its tween forward; closing plays the tween backwards and hides
// the panel once that has had its time (real time, so it also closes while
// the game stands still).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class TweenAnimation;
}  // namespace engine

class ScreenPanel : public engine::Component {
    SR_COMPONENT(ScreenPanel)
public:
    // Scene data.
    engine::Ref<engine::GameObject> panel;       // null: this object
    engine::Ref<engine::TweenAnimation> tween;   // optional
    float closeDelay = 0.4f;                     // seconds of real time
    bool clickSound = true;

    void Open();
    void Close();
    // Hides at once, without sound or tween.
    void Hide();

private:
    engine::GameObject& target();
    engine::Routine hideLater();
    engine::RoutineHandle closing_;
};
