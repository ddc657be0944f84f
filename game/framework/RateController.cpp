/*
 * Runs the rating popup. Enabling it starts a wait that ends by showing the no-thanks button; star
 * taps repaint the filled pictures and store the choice; submitting reads that choice, may open
 * the store, and hides the popup. Disabling it cancels the wait and restores the time scale.
 */
#include "game/framework/RateController.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/Debug.h"

namespace KORM {

SR_REGISTER(RateController, engine::Component, "KORM.RateController") {
    t.field("_delayTimeShowNoButton", &RateController::_delayTimeShowNoButton)
        .field("_noThankButton", &RateController::_noThankButton)
        .field("_starManTrans", &RateController::_starManTrans)
        .field("_starRate", &RateController::_starRate)
        .method("ClickChoose", &RateController::ClickChoose)
        .method("SubmitRate", &RateController::SubmitRate)
        .method("OpenUrl", &RateController::OpenUrl)
        .method("ResetTimeScale", &RateController::ResetTimeScale);
}

void RateController::awake() {
    _starManager.clear();
    if (!_starManTrans) return;
    for (std::size_t i = 0; i < _starManTrans->childCount(); ++i) {
        engine::GameObject& star = _starManTrans->getChild(i)->gameObject();
        engine::GameObject* filled = star.child(0);
        // Stars without a child object have no filled picture to switch and get no entry.
        if (!filled) continue;
        filled->setActive(true);
        _starManager.emplace_back(filled);
    }
}

engine::Routine RateController::showNoThankLater() {
    // Real time: the game's time is frozen while the popup shows.
    co_await engine::wait::realtime(_delayTimeShowNoButton);
    if (_noThankButton) _noThankButton->setActive(true);
}

void RateController::onEnable() { _waitShowNoThank = startRoutine(showNoThankLater()); }

void RateController::onDisable() {
    // Without this, a wait left over from an early close could still show the button later.
    stopRoutine(_waitShowNoThank);
    // Closing by any control (or by the root hiding the popup) resumes the game.
    engine::Time::setTimeScale(1);
}

void RateController::ClickChoose(engine::GameObject* star) {
    if (!star) {
        Debug::LogWarning("[3rdLib]==> ClickChoose without a star <==");
        return;
    }
    // The rating is stored zero-based: a star at sibling index 2 lights entries 0, 1 and 2 and
    // stores 2.
    const int s = star->siblingIndex();
    for (std::size_t i = 0; i < _starManager.size(); ++i)
        if (auto* filled = _starManager[i].get()) filled->setActive(int(i) <= s);
    _starRate = s;
}

void RateController::SubmitRate() {
    // Indices 3 and 4 open the store, and so does the untouched default of 5; index 2 only closes
    // the popup.
    if (_starRate > 2) OpenUrl();
    engine::Time::setTimeScale(1);
    gameObject().setActive(false);
}

void RateController::OpenUrl() { engine::Application::openURL("market://details?id=" + engine::Application::identifier()); }

void RateController::ResetTimeScale() { engine::Time::setTimeScale(1); }

}  // namespace KORM
