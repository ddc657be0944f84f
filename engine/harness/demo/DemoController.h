#pragma once
// The engine demo scene's own behaviour (content/scenes/Demo.json): a button
// that counts its clicks into a label. It exists so the harness, the
// scenario runner and a fresh checkout have something to drive before the
// game's scenes exist.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Text;

class DemoController : public Component {
    SR_COMPONENT(DemoController)
public:
    Ref<Text> clickLabel;
    int clicks = 0;

    // Bound to the demo button's onClick in the scene.
    void OnButtonClick();
};

}  // namespace engine
