/*
 * Runs the calendar from three stored values: the count of claimed days, the last claim's date and
 * the last group won. SetUpDays strips the buttons, then, if DailyAvail finds today later than the
 * last claim, lights the next day and hooks Claim to its click. Claim pays, clears that button and
 * stores the new count and date, which shuts the calendar until the date moves on. SetUpDays has
 * to run again before a later day can be claimed, since it adds the click listener.
 */
#include "game/puzzle/DailyManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/puzzle/MyWorldManager.h"
#include "game/screens/AudioManager.h"
#include "game/screens/UIController.h"
#include "game/state/PlayerData.h"

SR_REGISTER(DailyManager, engine::Component, "DailyManager") {
    t.field("dailyButtons", &DailyManager::dailyButtons)
        .field("mwUnlock", &DailyManager::mwUnlock)
        .field("sparkleMat", &DailyManager::sparkleMat)
        .method("SetUpDays", &DailyManager::SetUpDays)
        .method("Claim", &DailyManager::Claim);
}

namespace {
constexpr int kDays = 7;

// Other singletons this file reaches.
UIController* uiController() { return UIController::Existing(); }
MyWorldManager* myWorldManager() { return MyWorldManager::Existing(); }
void clickSound() {
    if (auto* audio = AudioManager::Existing()) audio->Click();
}

engine::GameObject* childOf(const engine::Button* day, std::size_t i) {
    if (!day || day->transform().childCount() <= i) return nullptr;
    return &day->transform().getChild(i)->gameObject();
}
void showChild(const engine::Button* day, std::size_t i, bool on) {
    if (auto* c = childOf(day, i)) c->setActive(on);
}
}  // namespace

bool DailyManager::DailyAvail() {
    // Both go through the stored text form, so an unreadable stored date
    // (the fresh install's "18/10/2000") is the earliest date.
    now = ClaimDate::parse(ClaimDate::today().text());
    oldDay = ClaimDate::parse(PlayerData::OldDailyClaimDate());
    // Dates compare by year, then month, then day, so 01/01/2025 is later than 12/31/2024 although
    // its text sorts lower.
    return now > oldDay;
}

void DailyManager::start() { SetUpDays(); }

// Undoes what SetUpDays does to a claimable day and leaves the claimed mark to the caller. An
// index without a button is ignored.
void DailyManager::clearDay(int day) {
    engine::Button* button = day >= 0 && day < static_cast<int>(dailyButtons.size()) ? dailyButtons[day].get() : nullptr;
    if (!button) return;
    showChild(button, 0, false);
    if (auto* sparkle = childOf(button, 1)) {
        if (auto* image = sparkle->getComponent<engine::Image>()) image->material.clear();
        // The saved scale belongs to this one day. The tween is killed first, or its next step
        // would overwrite the restored scale.
        if (day == sparkleDay_) {
            sparkle_.kill();
            sparkle->transform().setLocalScale(sparkleScale_);
            sparkleDay_ = -1;
        }
    }
    button->onClick.removeAllListeners();
}

void DailyManager::SetUpDays() {
    for (auto& preview : mwUnlock)
        if (auto* p = preview.get()) p->setActive(false);
    // Clearing every day first keeps a second run from stacking another Claim on a button, and
    // restores the sparkle's own scale before it is read again below.
    for (int d = 0; d < static_cast<int>(dailyButtons.size()); ++d) clearDay(d);

    if (DailyAvail()) {
        // The wrap waits for a new day: until then the count stays 7, so the seven claimed marks
        // and the group just won remain in view.
        if (PlayerData::DailyLogin() == kDays) PlayerData::SetDailyLogin(0);  // a new week
        const int d = PlayerData::DailyLogin();
        if (d >= 0 && d < static_cast<int>(dailyButtons.size())) {
            if (engine::Button* button = dailyButtons[d].get()) {
                showChild(button, 0, true);
                if (auto* sparkle = childOf(button, 1)) {
                    if (auto* image = sparkle->getComponent<engine::Image>()) image->material = sparkleMat;
                    // The renderer draws no materials: a shimmer stands for the sparkle.
                    engine::Transform& t = sparkle->transform();
                    sparkleScale_ = t.localScale();
                    sparkleDay_ = d;
                    sparkle_ = engine::tween::scale(t, sparkleScale_ * 1.15f, 0.6f)
                                   .setEase(engine::Ease::InOutSine)
                                   .setLoops(-1, engine::LoopType::Yoyo);
                }
                button->onClick.addListener(this, [this] { Claim(); });
            }
        }
    }

    // The group to win: the one just won after a seventh day, else the one the coming seventh day gives.
    const int L = PlayerData::DailyLogin(), G = PlayerData::MW_GroupUnlock();
    const int count = static_cast<int>(mwUnlock.size());
    // With G at 0 and three days claimed, group 1 is previewed. The seventh claim stores G 1 and
    // count 7, so group 1 stays; the next day's count of 0 moves on to group 2.
    const int shownGroup = L == kDays ? G : G + 1;
    bool anyShown = false;
    if (shownGroup >= 0 && shownGroup < count)
        if (auto* p = mwUnlock[shownGroup].get()) {
            p->setActive(true);
            anyShown = true;
        }
    // The previews' shared parent is hidden when none is shown, as when no group is left to win.
    if (count > 0 && mwUnlock[0])
        if (auto* area = mwUnlock[0]->transform().parent()) area->gameObject().setActive(anyShown);
    for (int i = 0; i < static_cast<int>(dailyButtons.size()); ++i) showChild(dailyButtons[i].get(), 2, i < L);
}

void DailyManager::Claim() {
    const int L = PlayerData::DailyLogin(), G = PlayerData::MW_GroupUnlock();
    UIController* ui = uiController();
    auto gold = [ui](int amount) {
        if (ui) ui->IncreaseGoldFromOutside(amount);
        else PlayerData::SetGold(PlayerData::Gold() + amount);
    };
    MyWorldManager* myWorld = myWorldManager();
    {
        // The day's reward and its date land together.
        engine::PrefsBatch batch;
        switch (L) {
            case 0: gold(20); break;
            case 1: PlayerData::SetHintNumber(PlayerData::HintNumber() + 1); break;
            case 2: gold(50); break;
            case 3: PlayerData::SetTimeFreezeNumber(PlayerData::TimeFreezeNumber() + 1); break;
            case 4: gold(70); break;
            case 5: PlayerData::SetMagnetNumber(PlayerData::MagnetNumber() + 1); break;
            case 6:
                gold(100);
                // A stored index below -1 would name no group; the groups are won from the first on.
                if (G + 1 >= 0 && G + 1 < static_cast<int>(mwUnlock.size())) {
                    PlayerData::SetMW_GroupUnlock(G + 1);
                    if (myWorld) myWorld->MarkGroupUnlocked(G + 1);
                }
                break;
            default: break;
        }
        if (L >= 0 && L < static_cast<int>(dailyButtons.size())) {
            // Takes the listener off, so a second tap on this button does not pay the day again.
            clearDay(L);
            showChild(dailyButtons[L].get(), 2, true);
        }
        PlayerData::SetDailyLogin(L + 1);
        PlayerData::SetOldDailyClaimDate(ClaimDate::today().text());
    }
    // Placed after the block so that the batch has closed before the flush.
    engine::prefs().flush();
    clickSound();
    if (ui) {
        ui->UpdateItemNumberTexts();
        ui->DailyNotif();
    }
}
