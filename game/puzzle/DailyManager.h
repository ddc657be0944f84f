#pragma once
// The seven-day login calendar: seven day buttons, at most one claimed per
// calendar day, paying gold or a power-up and on the seventh day a MyWorld
// item group. Claims count days, not consecutive days: a missed day neither
// resets nor skips anything, and after the seventh the count starts again.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "game/framework/Singleton.h"
// GameManager.h needs Room complete for its inline room accessors.
#include "game/puzzle/Room.h"
#include "game/puzzle/GameManager.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class DailyManager : public KORM::TakeOverSingleton<DailyManager> {
    SR_COMPONENT(DailyManager)
public:
    // Scene data. Each day button's child 0 is its claimable-day highlight,
    // child 1 the image that takes the sparkle, child 2 its claimed mark.
    std::vector<engine::Ref<engine::Button>> dailyButtons;  // day d + 1 at index d
    // One preview per MyWorld item group, in group order, all under one parent.
    std::vector<engine::Ref<engine::GameObject>> mwUnlock;
    std::string sparkleMat;  // the material the claimable day's image shows

    ClaimDate now;     // today, as the last DailyAvail read it
    ClaimDate oldDay;  // the last claim's date, as the last DailyAvail read it

    // The calendar is open today: today is strictly later than the last claim.
    bool DailyAvail();
    // Lays the days out: the claimable one, the claimed marks, the group to win.
    // Runs at start and each time the panel opens, so a day that begins while
    // the game runs can be claimed without a restart.
    void SetUpDays();
    // Pays the claimable day (bound at run time to its button).
    void Claim();

    void start() override;

private:
    void clearDay(int day);
    engine::TweenHandle sparkle_;
    engine::Vec3 sparkleScale_{1, 1, 1};  // the shimmering image's own scale
    int sparkleDay_ = -1;
};
