/*
 * Converts the safe area from pixels to anchor fractions of the screen.
 */
#include "game/framework/SafeAreaFilter.h"

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

SR_REGISTER(SafeAreaFilter, engine::Component, "SafeAreaFilter") {}

void SafeAreaFilter::awake() {
    const engine::Rect safe = engine::Screen::safeArea();
    const float w = float(engine::Screen::width());
    const float h = float(engine::Screen::height());
    auto& rect = transform();
    // On a screen 2000 high, a safe area from y 100 with height 1800 gives anchors 0.05 and 0.95.
    rect.setAnchorMin({safe.x / w, safe.y / h});
    rect.setAnchorMax({(safe.x + safe.width) / w, (safe.y + safe.height) / h});
}
