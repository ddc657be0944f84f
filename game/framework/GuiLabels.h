#pragma once
// The immediate-mode label pass of the developer overlays. Once per frame,
// in the drawing phase, every registered drawer re-issues its labels; the
// list of the latest pass stays readable for a renderer (headless runs draw
// nothing but the texts and rectangles are the same).
//
// Rectangles are in GUI space: pixels, origin at the top-left corner of the
// screen, y growing downwards.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"

struct GuiStyle {
    engine::TextAnchor alignment = engine::TextAnchor::UpperLeft;
    engine::FontStyle fontStyle = engine::FontStyle::Normal;
    engine::Color textColor{1, 1, 1, 1};
    int fontSize = 0;  // 0: the default font's size
};

struct GuiLabel {
    engine::Rect rect;
    std::string text;
    GuiStyle style;
};

class GuiDrawer {
public:
    virtual ~GuiDrawer() = default;
    virtual void onGUI() = 0;
};

class GuiLabels : public engine::EngineService {
public:
    // The running engine's pass (installed in the drawing phase on first use).
    static GuiLabels& current();

    void addDrawer(GuiDrawer* drawer);
    void removeDrawer(GuiDrawer* drawer);

    // Called by drawers from onGUI.
    void label(const engine::Rect& rect, std::string text, const GuiStyle& style);

    // The labels of the latest pass, in drawing order.
    const std::vector<GuiLabel>& labels() const { return labels_; }

    void runPass();

private:
    std::vector<GuiDrawer*> drawers_;
    std::vector<GuiLabel> labels_;
};
