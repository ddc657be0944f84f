#pragma once
// The seven-day login calendar. For now only its open rule, which the main
// menu's badge asks; the day buttons, the claims and the group previews
// arrive with the calendar itself.
#include "game/framework/Singleton.h"
// GameManager.h needs Room complete for its inline room accessors.
#include "game/puzzle/Room.h"
#include "game/puzzle/GameManager.h"

class DailyManager : public KORM::TakeOverSingleton<DailyManager> {
    SR_COMPONENT(DailyManager)
public:
    ClaimDate now;     // today, as the last DailyAvail read it
    ClaimDate oldDay;  // the last claim's date, as the last DailyAvail read it

    // The calendar is open today: today is strictly later than the last claim.
    bool DailyAvail();
};
