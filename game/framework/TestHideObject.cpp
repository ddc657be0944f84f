/*
 * Flips the active state of one of five scene objects per button press and writes the new state on
 * that button's label.
 */
#include "game/framework/TestHideObject.h"

#include "engine/core/TypeBuilder.h"

SR_REGISTER(TestHideObject, engine::Component, "TestHideObject") {
    t.field("gameManager", &TestHideObject::gameManager)
        .field("uiController", &TestHideObject::uiController)
        .field("dailyManager", &TestHideObject::dailyManager)
        .field("bigMapManager", &TestHideObject::bigMapManager)
        .field("nativeAdsManager", &TestHideObject::nativeAdsManager)
        .field("btnText", &TestHideObject::btnText)
        .method("OnClickBtnHide", &TestHideObject::OnClickBtnHide);
}

void TestHideObject::OnClickBtnHide(int index) {
    // The order here fixes what each button's index means, and btnText must follow it.
    engine::Ref<engine::GameObject>* targets[] = {&gameManager, &uiController, &dailyManager, &bigMapManager,
                                                  &nativeAdsManager};
    if (index < 0 || index >= 5) return;
    engine::GameObject* target = targets[index]->get();
    if (!target) return;
    // The object's own flag is read, so a change made elsewhere is respected by the next press.
    const bool turnOn = !target->activeSelf();
    target->setActive(turnOn);
    // A missing label does not stop the switch.
    if (std::size_t(index) < btnText.size())
        if (auto* label = btnText[index].get()) label->setText(turnOn ? "ON" : "OFF");
}
