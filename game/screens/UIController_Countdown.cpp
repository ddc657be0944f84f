// The screen controller's level countdown and time freeze, and the small
// per-frame jobs that share its handler (the capture key, the first-play
// overlay, the tour panels).
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/harness/DevKeys.h"
#include "engine/harness/Presenter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/AdManager.h"
#include "game/ads/Advertisements.h"
#include "game/framework/Debug.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/Room.h"
#include "game/screens/UIController.h"
#include "game/screens/UIControllerHelpers.h"
#include "game/state/ColorDefine.h"
#include "game/state/Common.h"
#include "game/state/PlayerData.h"

using Utilities::Common;
using namespace uicontroller;

namespace {

// Minutes of a room with no entry in the table.
constexpr float kDefaultMinutes = 5;
// Seconds from 0001-01-01 00:00 to 1970-01-01 00:00 (719,162 days).
constexpr double kSecondsToUnixEpoch = 62135596800.0;

// Other singletons this file reaches.
GameManager* gameManager() { return GameManager::Instance(); }
const KORM::AdManager* adManager() { return KORM::AdManager::Existing(); }

std::string clockText(float seconds) {
    const int minutes = static_cast<int>(std::floor(seconds / 60));
    const int rest = static_cast<int>(std::floor(std::fmod(seconds, 60.0f)));
    return fmt::format("{:02}:{:02}", minutes, rest);
}

// The capture file's name: seconds from the calendar's first day to the local
// time now, with their fraction, so captures taken every frame never clash.
std::string captureName() {
    engine::Engine* e = engine::Engine::current();
    const auto now = e ? e->wallClock().utcNow() : std::chrono::system_clock::now();
    const double unix = std::chrono::duration<double>(now.time_since_epoch()).count();
    const int offsetMinutes = e ? e->wallClock().utcOffsetMinutes() : 0;
    return fmt::format("{}.png", kSecondsToUnixEpoch + unix + offsetMinutes * 60.0);
}

void captureScreen() {
    static bool reportedNoCapture = false;
    auto& capture = engine::screenshotHook();
    if (!capture) {
        if (!reportedNoCapture) Debug::LogWarning("Screen capture: nothing draws frames in this run");
        reportedNoCapture = true;
        return;
    }
    const std::filesystem::path folder = engine::Application::dataDir() / "Screenshots";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    capture(folder / captureName());
}

}  // namespace

void UIController::SetUpTimeLimit() {
    if (Common::isBigLevel) {
        show(timeGO, false);
        return;
    }
    float minutes = kDefaultMinutes;
    if (auto* gm = gameManager()) {
        const auto& table = gm->timeLimit.levelTimes;
        const int index = gm->CurrentRoomID - 1;
        if (index >= 0 && index < static_cast<int>(table.size())) minutes = static_cast<float>(table[index].timeRank);
    }
    timeLimit = minutes;
    ResetCounter();
}

void UIController::ResetCounter() {
    const auto* gm = gameManager();
    show(timeGO, gm && gm->CurrentRoomID > 2);
    counter = timeLimit * 60;
    showCounter();
}

void UIController::StartCounting() {
    if (auto* a = ads()) a->DestroyMRecAd();
    auto* gm = gameManager();
    if (Common::isBigLevel || !gm || gm->CurrentRoomID <= 2) return;
    // A room shown finished has no clock: closing its preview during the
    // finished-room slide must not leave a countdown that ends in a lose screen.
    if (Room* room = gm->CurrentRoom(); room && room->IsCompleted()) return;
    isStartCounting = true;
}

void UIController::update() {
    // A developer key: held, it writes a capture every frame, even during an ad.
    if (engine::devKeysEnabled() && engine::Input::getKey(engine::Key::P)) captureScreen();

    // The first-play overlay goes at the first touch, for good.
    if (auto* overlay = tutorial.get(); overlay && overlay->activeInHierarchy() && engine::Input::touchCount() > 0 &&
                                        engine::Input::getTouch(0).phase == engine::TouchPhase::Began) {
        overlay->setActive(false);
        if (PlayerData::IsFirstTimeCheckTutorialDisplay() == 1) PlayerData::SetIsFirstTimeCheckTutorialDisplay(0);
    }
    closeTourPanelsAtFirstTouch();

    // Without a mediation ad manager no ad can be on screen.
    const auto* mediation = adManager();
    if ((mediation && mediation->IsShowingAd) || isAdBreak) return;

    const float dt = engine::Time::deltaTime();
    if (isTimeFreezing) {
        // The clock stands still in every frame the freeze covers, its last one included.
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
