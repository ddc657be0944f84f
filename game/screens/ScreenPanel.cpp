#include "game/screens/ScreenPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/TweenAnimation.h"
#include "game/screens/AudioManager.h"

SR_REGISTER(ScreenPanel, engine::Component, "ScreenPanel") {
    t.field("panel", &ScreenPanel::panel)
        .field("tween", &ScreenPanel::tween)
        .field("closeDelay", &ScreenPanel::closeDelay)
        .field("clickSound", &ScreenPanel::clickSound)
        .method("Open", &ScreenPanel::Open)
        .method("Close", &ScreenPanel::Close)
        .method("Hide", &ScreenPanel::Hide);
}

namespace {
// Other singletons this file reaches.
void softClick() {
    if (auto* audio = AudioManager::Existing()) audio->SoftClick();
}
}  // namespace

engine::GameObject& ScreenPanel::target() { return panel ? *panel.get() : gameObject(); }

void ScreenPanel::Open() {
    if (clickSound) softClick();
    // A close still under way must not hide the panel that opens again.
    stopRoutine(closing_);
    target().setActive(true);
    if (auto* t = tween.get()) t->PlayForward();
}

void ScreenPanel::Close() {
    engine::GameObject& go = target();
    if (!go.activeInHierarchy()) return;
    if (clickSound) softClick();
    if (auto* t = tween.get()) t->PlayBackwards();
    // The wait runs on this component's object, which shows while the panel does.
    if (isActiveAndEnabled() && closeDelay > 0) closing_ = startRoutine(hideLater());
    else go.setActive(false);
}

void ScreenPanel::Hide() {
    stopRoutine(closing_);
    target().setActive(false);
}

engine::Routine ScreenPanel::hideLater() {
    co_await engine::wait::realtime(closeDelay);
    // The wait is over, so the handle is emptied before the panel goes.
    closing_ = {};
    target().setActive(false);
}
