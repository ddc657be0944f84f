#pragma once
// The on-screen debug console: one text that accumulates every console line
// the logging class writes while the console exists.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

namespace KORM {

class NotiManager : public engine::Component {
    SR_COMPONENT(NotiManager)
public:
    // Scene data: the console panel's rectangle.
    engine::Ref<engine::Transform> _panelNoti;
    // The console's text, found at creation.
    engine::Ref<engine::Text> Context;

    // The console, or null while none exists (main thread only).
    static NotiManager* Instant() { return instant.get(); }

    // Appends a line break and the line. Only Debug calls it.
    void Log(std::string_view text);

    void awake() override;

private:
    static inline engine::Ref<NotiManager> instant;
};

}  // namespace KORM
