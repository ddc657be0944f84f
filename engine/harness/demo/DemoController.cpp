/*
 * Registers the label, the count and the click handler under string names, which lets scene data
 * reach them.
 */
#include "engine/harness/demo/DemoController.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/Text.h"

namespace engine {

SR_REGISTER(DemoController, Component, "DemoController") {
    t.field("clickLabel", &DemoController::clickLabel)
        .field("clicks", &DemoController::clicks)
        .method("OnButtonClick", &DemoController::OnButtonClick);
}

void DemoController::OnButtonClick() {
    ++clicks;
    // The count goes up even without a label; 1 gives "Clicked 1 time", 2 "Clicked 2 times".
    if (clickLabel) clickLabel->setText("Clicked " + std::to_string(clicks) + (clicks == 1 ? " time" : " times"));
}

}  // namespace engine
