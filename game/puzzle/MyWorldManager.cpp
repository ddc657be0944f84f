#include "game/puzzle/MyWorldManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/framework/Debug.h"
#include "game/framework/LanguageManager.h"

SR_REGISTER(MyWorldManager, engine::Component, "MyWorldManager") {
    t.field("roomButtons", &MyWorldManager::roomButtons)
        .field("roomTicks", &MyWorldManager::roomTicks)
        .field("handTutorial", &MyWorldManager::handTutorial)
        .field("tutorial", &MyWorldManager::tutorial)
        .field("tutorialText", &MyWorldManager::tutorialText)
        .method("SetUpItemsOnFirst", &MyWorldManager::SetUpItemsOnFirst)
        .method("ChangeRoom", &MyWorldManager::ChangeRoom);
}

namespace {
// The room the first visit leads to: free, and the one that ends the tutorial.
constexpr int kTutorialRoom = 3;

// The guide lines are keys of the language table too (the English text is
// its own key), so they read in the player's language.
void setText(const engine::Ref<engine::Text>& label, const char* text) {
    auto* t = label.get();
    if (!t) return;
    if (auto* languages = KORM::LanguageManager::Existing()) t->setText(languages->Translator(text));
    else t->setText(text);
}
}  // namespace

void MyWorldManager::awake() {
    NewestSingleton::awake();
    if (auto* hand = handTutorial.get()) handScale_ = hand->transform().localScale();
    if (!gameObject().parent()) engine::dontDestroyOnLoad(&gameObject());
}

void MyWorldManager::SetUpItemsOnFirst() {
    Debug::LogCheck("log check MyWorld set up (no catalogue yet)");
    if (!isTutorial) return;
    if (auto* hand = handTutorial.get()) hand->setActive(true);
    stopRoutine(handRoutine_);
    handRoutine_ = startRoutine(HandRoutine());
    if (auto* panel = tutorial.get()) panel->setActive(true);
    setText(tutorialText, "Please select the room first !");
}

engine::GameObject* MyWorldManager::TutorialTarget() const {
    if (kTutorialRoom >= static_cast<int>(roomButtons.size())) return nullptr;
    engine::GameObject* option = roomButtons[kTutorialRoom].get();
    return option ? option->findChild("Buy Btn") : nullptr;
}

engine::Routine MyWorldManager::HandRoutine() {
    co_await engine::wait::seconds(0.5f);
    engine::GameObject* hand = handTutorial.get();
    engine::GameObject* target = TutorialTarget();
    if (!hand || !target) co_return;
    scaleTutorTween.kill();
    hand->transform().setLocalScale(handScale_);
    engine::Vec3 goal = target->transform().position() + engine::Vec3{0.5f, -0.2f, 0};
    goal.z = hand->transform().position().z;
    engine::Ref<engine::GameObject> handRef(hand);
    engine::Ref<MyWorldManager> self(this);
    engine::tween::move(hand->transform(), goal, 0.5f)
        .setEase(engine::Ease::InQuad)
        .onComplete([self, handRef] {
            auto* me = self.get();
            auto* h = handRef.get();
            if (!me || !h || !me->isTutorial) return;
            engine::Transform& t = h->transform();
            me->scaleTutorTween = engine::tween::scale(t, t.localScale() * 1.2f, 1.0f)
                                      .setEase(engine::Ease::InOutSine)
                                      .setLoops(-1, engine::LoopType::Yoyo);
        });
}

void MyWorldManager::ChangeRoom(int index) {
    if (index < 0 || index >= static_cast<int>(roomButtons.size())) return;
    Debug::Log("bruh");
    for (std::size_t i = 0; i < roomTicks.size(); ++i)
        if (auto* tick = roomTicks[i].get()) tick->setActive(static_cast<int>(i) == index);
    if (index != kTutorialRoom || !isTutorial) return;
    isTutorial = false;
    stopRoutine(handRoutine_);
    scaleTutorTween.kill();
    if (auto* hand = handTutorial.get()) {
        hand->setActive(false);
        hand->transform().setLocalScale(handScale_);
    }
    setText(tutorialText, "Now you can select items to add in your room. Happy Decorating !");
}

void MyWorldManager::update() {
    // Once the tutorial is over its message goes at the next touch.
    auto* panel = tutorial.get();
    if (!panel || !panel->activeSelf() || isTutorial) return;
    const bool touchBegins = engine::Input::touchCount() > 0 && engine::Input::getTouch(0).phase == engine::TouchPhase::Began;
    if (touchBegins || engine::Input::getMouseButtonDown(0)) panel->setActive(false);
}
