/*
 * Collects text labels from registered drawers, rebuilding the list on each draw pass. Drawers are
 * held as raw pointers, so each must be removed before it is destroyed.
 */
#include "game/framework/GuiLabels.h"

#include <algorithm>

GuiLabels& GuiLabels::current() {
    auto& eng = engine::Engine::get();
    if (auto* s = eng.findService<GuiLabels>()) return *s;
    auto& s = eng.addService<GuiLabels>();
    // Hooked only when the service is created; a second hook would run every drawer twice per
    // draw.
    eng.addPhaseHook(engine::Phase::Draw, [&s] { s.runPass(); });
    return s;
}

void GuiLabels::addDrawer(GuiDrawer* drawer) {
    if (std::find(drawers_.begin(), drawers_.end(), drawer) == drawers_.end()) drawers_.push_back(drawer);
}

void GuiLabels::removeDrawer(GuiDrawer* drawer) { std::erase(drawers_, drawer); }

void GuiLabels::label(const engine::Rect& rect, std::string text, const GuiStyle& style) {
    labels_.push_back({rect, std::move(text), style});
}

void GuiLabels::runPass() {
    labels_.clear();
    const auto drawers = drawers_;
    // Iterates over a copy because onGUI may change the list, and skips drawers removed earlier in
    // the same pass.
    for (auto* d : drawers)
        if (std::find(drawers_.begin(), drawers_.end(), d) != drawers_.end()) d->onGUI();
}
