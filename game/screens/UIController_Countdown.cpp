// The screen controller's level countdown and time freeze.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/AdManager.h"
#include "game/ads/Advertisements.h"
#include "game/puzzle/Room.h"
#include "game/puzzle/GameManager.h"
#include "game/screens/UIController.h"
#include "game/screens/UIControllerHelpers.h"
#include "game/state/ColorDefine.h"
#include "game/state/Common.h"
#include "game/state/PlayerData.h"

using Utilities::Common;
using namespace uicontroller;

namespace {
std::string clockText(float seconds) {
    const int minutes = static_cast<int>(std::floor(seconds / 60));
    const int rest = static_cast<int>(std::floor(std::fmod(seconds, 60.0f)));
    return fmt::format("{:02}:{:02}", minutes, rest);
}
}  // namespace

void UIController::SetUpTimeLimit() {
    if (Common::isBigLevel) {
        show(timeGO, false);
        return;
    }
    float minutes = 5;
    if (auto* gm = GameManager::Instance()) {
        const auto& table = gm->timeLimit.levelTimes;
        const int index = gm->CurrentRoomID - 1;
        if (index >= 0 && index < static_cast<int>(table.size())) minutes = static_cast<float>(table[index].timeRank);
    }
    timeLimit = minutes;
    ResetCounter();
}

void UIController::ResetCounter() {
    const auto* gm = GameManager::Instance();
    show(timeGO, gm && gm->CurrentRoomID > 2);
    counter = timeLimit * 60;
    showCounter();
}

void UIController::StartCounting() {
    if (auto* a = ads()) a->DestroyMRecAd();
    const auto* gm = GameManager::Instance();
    if (!Common::isBigLevel && gm && gm->CurrentRoomID > 2) isStartCounting = true;
}

void UIController::update() {
    // The first-play overlay goes at the first touch, for good.
    if (auto* overlay = tutorial.get(); overlay && overlay->activeInHierarchy() && engine::Input::touchCount() > 0 &&
                                        engine::Input::getTouch(0).phase == engine::TouchPhase::Began) {
        overlay->setActive(false);
        if (PlayerData::IsFirstTimeCheckTutorialDisplay() == 1) PlayerData::SetIsFirstTimeCheckTutorialDisplay(0);
    }
    const auto* mediation = KORM::AdManager::Existing();
    if ((mediation && mediation->IsShowingAd) || isAdBreak) return;
    const float dt = engine::Time::deltaTime();
    if (isTimeFreezing) {
        timeFreezeCounter = std::max(timeFreezeCounter - dt, 0.0f);
        if (timeFreezeCounter <= 0) ResetTimeFreeze();
        return;
    }
    if (!isStartCounting) return;
    counter = std::max(counter - dt, 0.0f);
    showCounter();
    if (counter == 0) {
        OnLose();
        isStartCounting = false;
    }
}

void UIController::showCounter() {
    if (auto* label = timeText.get()) label->setText(clockText(counter));
}

void UIController::ResetTimeFreeze() {
    isTimeFreezing = false;
    timeFreezeCounter = 0;
    if (auto* label = timeText.get()) label->setColor(ColorDefine::TimeRun);
    if (PlayerData::HighestRoom() > 6) setInteractable(timeFreezeButton, true);
}
