/*
 * Smooths the unscaled frame time in update and turns it into a label whenever the label pass
 * calls onGUI, which happens only while the component is enabled and registered.
 */
#include "game/framework/FPSDisplayer.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"

SR_REGISTER(FPSDisplayer, engine::Component, "FPSDisplayer") {}

namespace {
// Other singletons this file reaches.
GuiLabels& guiLabels() { return GuiLabels::current(); }
}  // namespace

GuiLabel FPSDisplayer::MakeLabel(int w, int h, float smoothedDelta) {
    GuiLabel label;
    label.style.alignment = engine::TextAnchor::UpperLeft;
    label.style.fontStyle = engine::FontStyle::Bold;
    label.style.textColor = {0, 1, 0, 1};
    // Integer arithmetic: a height of 1080 gives 21, and below 50 the result is 0, which GuiStyle
    // reads as the default size.
    label.style.fontSize = h * 2 / 100;
    label.rect = {35, 35, float(w), float(h * 2 / 100)};
    // "0." rounds the frame rate to a whole number.
    label.text = fmt::format("{:.1f} ms ({:.0f} fps)", smoothedDelta * 1000.0f, std::round(1.0f / smoothedDelta));
    return label;
}

// Each frame closes a tenth of the gap: from 0.020, a 0.030 frame gives 0.021.
void FPSDisplayer::update() { deltaTime += (engine::Time::unscaledDeltaTime() - deltaTime) * 0.1f; }

void FPSDisplayer::onEnable() { guiLabels().addDrawer(this); }
void FPSDisplayer::onDisable() { guiLabels().removeDrawer(this); }

void FPSDisplayer::onGUI() {
    GuiLabel l = MakeLabel(engine::Screen::width(), engine::Screen::height(), deltaTime);
    guiLabels().label(l.rect, std::move(l.text), l.style);
}
