/*
 * Builds or adopts a canvas holding one text and rewrites that text each frame with the smoothed
 * frame rate and fresh memory figures. The static reference decides in awake which component
 * survives. The canvas is a separate object from the component's own, so both are marked to
 * outlive scene loads, and update calls CreateCanvasAndText again if the text is lost.
 */
#include "game/framework/RealtimeStatsDisplay.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "game/framework/MemoryFigures.h"

SR_REGISTER(RealtimeStatsDisplay, engine::Component, "RealtimeStatsDisplay") {
    t.field("statsText", &RealtimeStatsDisplay::statsText).method("CreateCanvasAndText", &RealtimeStatsDisplay::CreateCanvasAndText);
}

void RealtimeStatsDisplay::awake() {
    if (auto* first = instance.get(); first && first != this) {
        // A duplicate leaves before touching the reference or the canvas, so the first overlay
        // keeps both.
        engine::destroy(&gameObject());
        return;
    }
    instance.reset(this);
    engine::dontDestroyOnLoad(&gameObject());
    CreateCanvasAndText();
}

void RealtimeStatsDisplay::CreateCanvasAndText() {
    if (auto* existing = engine::GameObject::find("StatsCanvas")) {
        if (auto* text = existing->getComponentInChildren<engine::Text>(true)) {
            statsText.reset(text);
            return;
        }
    }
    auto& canvasObject = engine::GameObject::create("StatsCanvas");
    canvasObject.transform().makeRect();
    auto& canvas = canvasObject.addComponent<engine::Canvas>();
    canvas.renderMode = engine::RenderMode::ScreenSpaceOverlay;
    // A high sorting order puts the overlay above canvases with lower ones.
    canvas.sortingOrder = 9999;
    engine::dontDestroyOnLoad(&canvasObject);
    canvasObject.addComponent<engine::CanvasScaler>();
    // The overlay must never take touches.
    if (auto* raycaster = canvasObject.getComponent<engine::GraphicRaycaster>()) engine::destroy(raycaster);

    auto& textObject = engine::GameObject::create("StatsText", &canvasObject);
    auto& rect = textObject.transform();
    rect.makeRect();
    // Anchor and pivot share the top left corner, so the offset below means 20 units in from the
    // left and 20 down from the top.
    rect.setAnchors({0, 1}, {0, 1});
    rect.setPivot({0, 1});
    rect.setAnchoredPosition({20, -20});
    rect.setSizeDelta({800, 500});
    auto& text = textObject.addComponent<engine::Text>();
    text.setFont({});  // the built-in default font
    text.setFontSize(40);
    text.setLineSpacing(1.2f);
    text.setAlignment(engine::TextAnchor::UpperLeft);
    text.setColor({1, 0, 0, 1});
    statsText.reset(&text);
}

std::string RealtimeStatsDisplay::StatsLine(float smoothedDelta, const MemoryFigures& m) {
    constexpr std::uint64_t kMB = 1048576;
    return fmt::format("FPS: {:.1f}\n", 1.0f / smoothedDelta) +
           fmt::format("Allocated RAM: {} MB\n", m.totalAllocated / kMB) +
           fmt::format("Reserved RAM: {} MB\n", m.totalReserved / kMB) +
           fmt::format("Unused RAM: {} MB\n", m.unusedReserved / kMB) +
           fmt::format("Heap Size: {} MB\n", m.heapSize / kMB) + fmt::format("Heap Used: {} MB", m.heapUsed / kMB);
}

void RealtimeStatsDisplay::update() {
    if (!statsText) {
        // Look again now and then: the text may have gone with a scene.
        if (engine::Time::frameCount() % 60 == 0) CreateCanvasAndText();
        if (!statsText) return;
    }
    // Moves the average a tenth of the way to the newest frame time: 0.020 followed by a 0.030
    // frame becomes 0.021. Unscaled time keeps the rate readable while the game's time is frozen.
    deltaTime += (engine::Time::unscaledDeltaTime() - deltaTime) * 0.1f;
    statsText->setText(StatsLine(deltaTime, MemoryFigures::read()));
}
