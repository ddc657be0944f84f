/*
 * Showing the object empties the bar and restarts the clock; updates then fill the bar until the
 * object switches itself off.
 */
#include "game/screens/TransitionOverlay.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Image.h"

SR_REGISTER(TransitionOverlay, engine::Component, "TransitionOverlay") {
    t.field("duration", &TransitionOverlay::duration).field("bar", &TransitionOverlay::bar);
}

void TransitionOverlay::onEnable() {
    elapsed_ = 0;
    if (auto* b = bar.get()) b->setFillAmount(0);
}

void TransitionOverlay::update() {
    // Real time: the overlay also goes while the game stands still.
    elapsed_ += engine::Time::unscaledDeltaTime();
    // With 0.6 seconds, 0.3 gives half a bar; a duration of zero or less ends at the first update.
    const float p = duration > 0 ? std::clamp(elapsed_ / duration, 0.0f, 1.0f) : 1.0f;
    if (auto* b = bar.get()) b->setFillAmount(p);
    if (p >= 1) gameObject().setActive(false);
}
