#include "game/puzzle/DailyManager.h"

#include "engine/core/TypeBuilder.h"
#include "game/state/PlayerData.h"

SR_REGISTER(DailyManager, engine::Component, "DailyManager") {}

bool DailyManager::DailyAvail() {
    // Both go through the stored text form, so an unreadable stored date
    // (the fresh install's "18/10/2000") is the earliest date.
    now = ClaimDate::parse(ClaimDate::today().text());
    oldDay = ClaimDate::parse(PlayerData::OldDailyClaimDate());
    return now > oldDay;
}
