// What a watched rewarded ad pays. The code is read when the reward is paid,
// not when the ad was asked for: two dispatches inside the same half second
// both see the code current at their end, so the first pays and clears it
// and the second finds 0.
#include <fmt/format.h>

#include "game/ads/Advertisements.h"
#include "game/framework/Debug.h"
#include "game/puzzle/MyWorldManager.h"
#include "game/screens/UIController.h"

namespace {

// Other singletons this file reaches: where each paid reward goes.
void payScreenReward(int code) {
    auto* ui = UIController::Instance();
    if (!ui) {
        Debug::LogWarning(fmt::format("[Ads] reward {} has no screen controller to go to", code));
        return;
    }
    switch (code) {
        case 1: ui->OnDoneUseHint(); break;
        case 2: ui->OnDoneUseTimeFreeze(); break;
        case 3: ui->OnDoneUseMagnet(); break;
        case 4: ui->OnDoneNextRoom(); break;
        case 5:
        case 7: ui->OnDoneBonusTime(); break;
        case 6: ui->OnDoneSkip(); break;
        default: break;
    }
}

void payMyWorldReward(int code) {
    auto* myWorld = MyWorldManager::Instance();
    if (!myWorld) {
        Debug::LogWarning(fmt::format("[Ads] reward {} has no MyWorld manager to go to", code));
        return;
    }
    if (code == 8) myWorld->UnlockStatic();
    else myWorld->UnlockItem();
}

}  // namespace

engine::Routine Advertisements::EndofReward() {
    // Real time: the reward also comes while the game stands at time scale 0.
    co_await engine::wait::realtime(0.5f);
    co_await engine::wait::endOfFrame();
    const int code = TYPE_REWARD;
    if (code == 0) co_return;
    if (code >= 1 && code <= 7) {
        payScreenReward(code);
    } else if (code == 8 || code == 9) {
        payMyWorldReward(code);
        // The MyWorld interstitial waits its full capping again after an unlock by ad.
        count_time_countdown_inters_myworld = 0;
        can_show_inters_myworld = false;
    }
    TYPE_REWARD = 0;
}
