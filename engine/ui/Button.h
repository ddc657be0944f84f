#pragma once
// A clickable control: onClick runs when a press is released over it (and
// was not turned into a drag), while it is interactable.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
    SR_COMPONENT(Button)
public:
    UIEvent<> onClick;  // scene-bindable: "onClick"

    void onPointerClick(PointerEventData& e) override;
    // Clicks from code (a key shortcut): same checks as a pointer click.
    void press();
    // Scene methods: "Press".
    void Press() { press(); }

    static void describe(TypeBuilder<Button>& t);
};

}  // namespace engine
