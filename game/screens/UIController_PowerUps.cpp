// The screen controller's power-ups: hint, magnet and time freeze, opened by
// progress, taken from stock or earned by a rewarded ad.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/Advertisements.h"
#include "game/screens/UIController.h"
#include "game/screens/UIControllerHelpers.h"
#include "game/state/ColorDefine.h"
#include "game/state/PlayerData.h"

using namespace uicontroller;

namespace {
// Reward codes of the rewarded-ad dispatch.
constexpr int kRewardHint = 1, kRewardTimeFreeze = 2, kRewardMagnet = 3;

// Lock and unlocked art are always set as opposites, and the button takes taps only when open.
void openByProgress(bool open, const UIController::ObjectRef& lock, const UIController::ObjectRef& unlocked,
                    const UIController::ButtonRef& button) {
    show(lock, !open);
    show(unlocked, open);
    setInteractable(button, open);
}

// One use: from stock when there is any, else by a rewarded ad whose reward turns the effect on.
template <class Effect>
void use(int (*stock)(), void (*setStock)(int), int rewardCode, UIController& ui, Effect effect) {
    softClick();
    // With no stock nothing is spent and the effect does not start here; it waits for the reward.
    if (stock() <= 0) {
        Advertisements::TYPE_REWARD = rewardCode;
        if (auto* a = ads()) a->ShowRewardedAd();
        return;
    }
    // The unit is taken and the labels redrawn before the effect starts, so using the last one
    // brings up the ad icon at once.
    setStock(stock() - 1);
    ui.UpdateItemNumberTexts();
    effect();
}
}  // namespace

// The gates open on reaching rooms 2, 3 and 7. ResetUseHint, ResetUseMagnet and ResetTimeFreeze
// repeat these limits, so a change here must be made there too.
void UIController::CheckUnlockItems() {
    const int h = PlayerData::HighestRoom();
    openByProgress(h > 1, hintLock, hintUnlock, hintButton);
    openByProgress(h > 2, magnetLock, magnetUnlock, magnetButton);
    openByProgress(h > 6, timeFreezeLock, timeFreezeUnlock, timeFreezeButton);
}

void UIController::UseHint() {
    // The stock lambdas capture nothing, which lets them convert to the plain function pointers
    // use() takes; the effect captures this and is a template parameter for that reason.
    use([] { return int(PlayerData::HintNumber()); }, [](int n) { PlayerData::SetHintNumber(n); }, kRewardHint, *this,
        [this] { OnDoneUseHint(); });
}

void UIController::UseMagnet() {
    use([] { return int(PlayerData::MagnetNumber()); }, [](int n) { PlayerData::SetMagnetNumber(n); }, kRewardMagnet,
        *this, [this] { OnDoneUseMagnet(); });
}

void UIController::UseTimeFreeze() {
    use([] { return int(PlayerData::TimeFreezeNumber()); }, [](int n) { PlayerData::SetTimeFreezeNumber(n); },
        kRewardTimeFreeze, *this, [this] { OnDoneUseTimeFreeze(); });
}

// Starts the effect, whether paid from stock or by an ad. The button stays off until ResetUseHint,
// so a second hint cannot be spent over a running one.
void UIController::OnDoneUseHint() {
    isUsedHint = true;
    hintCounter = 5;
    setInteractable(hintButton, false);
}

void UIController::OnDoneUseMagnet() {
    isMagnetActive = true;
    magnetCounter = 5;
    setInteractable(magnetButton, false);
}

void UIController::OnDoneUseTimeFreeze() {
    isTimeFreezing = true;
    // Seconds. update() counts these down and leaves the level clock untouched meanwhile, then
    // calls ResetTimeFreeze.
    timeFreezeCounter = 30;
    if (auto* label = timeText.get()) label->setColor(ColorDefine::TimeFreeze);
    setInteractable(timeFreezeButton, false);
}

void UIController::CheckUsedHint() {
    if (hintCounter <= 0) return;
    // The test sees the value before the decrement: from 5, four calls bring it to 1 and the fifth
    // finds 1 and ends the hint. Calls with no hint running return above.
    if (hintCounter-- == 1) ResetUseHint();
}

void UIController::CheckUsedMagnet() {
    if (magnetCounter <= 0) return;
    if (magnetCounter-- == 1) ResetUseMagnet();
}

void UIController::ResetUseHint() {
    isUsedHint = false;
    hintCounter = 0;
    // Level ends call this even when the hint is still locked; the check keeps a locked button
    // from being enabled.
    if (PlayerData::HighestRoom() > 1) setInteractable(hintButton, true);
}

void UIController::ResetUseMagnet() {
    isMagnetActive = false;
    magnetCounter = 0;
    if (PlayerData::HighestRoom() > 2) setInteractable(magnetButton, true);
}

void UIController::UpdateItemNumberTexts() {
    // The order must match itemNumberTexts and itemAdIcons: time freeze comes before magnet.
    const int stocks[] = {PlayerData::HintNumber(), PlayerData::TimeFreezeNumber(), PlayerData::MagnetNumber()};
    for (std::size_t i = 0; i < 3; ++i) {
        if (auto* text = at(itemNumberTexts, i)) text->setText(std::to_string(stocks[i]));
        // The same test as in use(): the icon shows exactly when a tap would ask for an ad.
        show(at(itemAdIcons, i), stocks[i] <= 0);
    }
}
