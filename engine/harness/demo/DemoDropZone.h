#pragma once
// The demo scene's target square: a trigger that says in a label whether
// the draggable box is inside it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Text;

class DemoDropZone : public Component {
    SR_COMPONENT(DemoDropZone)
public:
    Ref<Text> statusLabel;

    void onTriggerEnter2D(Collider2D& other) override;
    void onTriggerExit2D(Collider2D& other) override;
};

}  // namespace engine
