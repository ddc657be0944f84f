/*
 * Copies the fill of one bar to a label and a marker each frame, using the same ProgressBar
 * helpers as the loading screen so that both show progress alike.
 */
#include "game/screens/IndicatorController.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/LoadingScene.h"
#include "game/screens/ProgressBar.h"

SR_REGISTER(IndicatorController, engine::Component, "IndicatorController") {
    t.field("loadingProgress", &IndicatorController::loadingProgress)
        .field("loadingProgressText", &IndicatorController::loadingProgressText)
        .field("indicator", &IndicatorController::indicator);
}

void IndicatorController::update() {
    auto* bar = loadingProgress.get();
    // The bar is required, while the label and marker are each optional.
    if (!bar) return;
    const float fill = bar->fillAmount();
    if (auto* label = loadingProgressText.get()) label->setText(ProgressBar::label(fill));
    if (auto* marker = indicator.get()) {
        engine::Vec2 p = marker->anchoredPosition();
        // Only x follows the fill; y keeps its scene value. The bar is taken to be as wide as the
        // loading scene's.
        p.x = ProgressBar::markerX(fill, LoadingScene::kBarWidth);
        marker->setAnchoredPosition(p);
    }
}
