// The screen controller's feature tours: from a popup to the main menu, then
// a dimmed panel and a pointer gliding to the feature's button. The panel
// takes no taps and goes at the first touch, so the button it points at (and
// every other control of the menu) stays in reach.
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/puzzle/MyWorldManager.h"
#include "game/screens/UIController.h"
#include "game/screens/UIControllerHelpers.h"

using namespace uicontroller;

namespace {
// Other singletons this file reaches.
MyWorldManager* myWorldManager() { return MyWorldManager::Existing(); }
}  // namespace

void UIController::GoMainMenuNStartTutorial(int index) {
    softClick();
    show(tutorialCanvas, false);
    isReplayWhenComplete = false;
    BackToMainMenu(true);
    startRoutine(OnDelaySetPosTutor(index));
}

engine::Routine UIController::OnDelaySetPosTutor(int index) {
    co_await engine::wait::seconds(3);
    engine::GameObject* panel = nullptr;
    engine::Button* target = nullptr;
    engine::Vec3 offset;
    engine::TweenHandle* pulse = nullptr;
    if (index == 0) {
        if (auto* myWorld = myWorldManager()) {
            myWorld->SetIsTutorial(true);
            // Opened during the wait: its own steps start now, or it could never be left.
            if (myWorldCanvas && myWorldCanvas->activeInHierarchy()) myWorld->SetUpItemsOnFirst();
        }
        panel = tutorPanelMyWorld.get();
        show(gameobjectMainMenu1, false);
        show(tutorPanelBigMap, false);
        target = myWorldButton.get();
        offset = {0.5f, -0.5f, 0};
        pulse = &scaleMyworldTween;
    } else if (index == 1) {
        isTutorBigmap = true;
        // Opened during the wait: the map shows its pointer now, or it could never be left.
        if (bigMapUI && bigMapUI->activeInHierarchy()) showMapPointer();
        panel = tutorPanelBigMap.get();
        show(gameobjectMainMenu1, true);
        show(tutorPanelMyWorld, false);
        target = bigMapButton.get();
        offset = {-0.5f, -0.5f, 0};
        pulse = &scaleBigMapTween;
    } else {
        co_return;
    }
    if (!panel || panel->transform().childCount() == 0) co_return;
    engine::GameObject& pointer = panel->transform().getChild(0)->gameObject();
    pointer.setActive(false);
    panel->setActive(true);
    engine::Vec3 goal = target ? target->transform().position() + offset : pointer.transform().position();
    goal.z = panel->transform().position().z;
    auto* dim = panel->getComponent<engine::Image>();
    engine::Ref<engine::GameObject> pointerRef(&pointer);
    auto glide = [this, pointerRef, goal, pulse] {
        auto* p = pointerRef.get();
        if (!p) return;
        p->setActive(true);
        engine::tween::move(p->transform(), goal, 0.5f)
            .setEase(engine::Ease::InOutSine)
            .onComplete([this, pointerRef, pulse] {
                auto* q = pointerRef.get();
                if (!q) return;
                engine::Transform& t = q->transform();
                *pulse = engine::tween::scale(t, t.localScale() * 1.2f, 1.0f)
                             .setEase(engine::Ease::InOutSine)
                             .setLoops(-1, engine::LoopType::Yoyo);
            });
    };
    if (dim) engine::tween::fade(*dim, 0.9f, 0.5f).onComplete(glide);
    else glide();
}

void UIController::showMapPointer() {
    auto* pointer = tutorBigMap.get();
    if (!pointer) return;
    pointer->setActive(true);
    setBigMapScrolling(false);
    scaleInBigmapTween.kill();
    if (pointer->transform().childCount() > 0) {
        engine::Transform& pulse = *pointer->transform().getChild(0);
        scaleInBigmapTween = engine::tween::scale(pulse, pulse.localScale() * 1.2f, 1.0f)
                                 .setLoops(-1, engine::LoopType::Yoyo)
                                 .setEase(engine::Ease::InOutSine);
    }
}

void UIController::closeTourPanelsAtFirstTouch() {
    if (engine::Input::touchCount() == 0 || engine::Input::getTouch(0).phase != engine::TouchPhase::Began) return;
    // The touch itself goes on to whatever lies under the panel; the tour's
    // state stays, so the feature still ends its tour when it is opened.
    for (auto* panel : {tutorPanelMyWorld.get(), tutorPanelBigMap.get()})
        if (panel && panel->activeInHierarchy()) panel->setActive(false);
}
