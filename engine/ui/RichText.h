#pragma once
// The second text kind: markup always on, drawn by the same path as Text.
// Game code only sets its text.
#include "engine/ui/Text.h"

namespace engine {

class RichText : public Text {
    SR_COMPONENT(RichText)
public:
    RichText();
    static void describe(TypeBuilder<RichText>& t);
};

}  // namespace engine
