// The screen controller's share of one level's frame: the preview, the
// victory and lose screens, next, replay, skip and the way back to the menu,
// and the services of the finished-room display.
#include <algorithm>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/ads/Advertisements.h"
#include "game/framework/Debug.h"
#include "game/puzzle/Room.h"
#include "game/puzzle/GameManager.h"
#include "game/screens/AudioManager.h"
#include "game/screens/UIController.h"
#include "game/screens/UIControllerHelpers.h"
#include "game/services/FirebaseAnalyticsManager.h"
#include "game/state/Common.h"
#include "game/state/PlayerData.h"
#include "game/state/Saturating.h"
#include "engine/prefs/Prefs.h"

using Utilities::Common;
using namespace uicontroller;

namespace {
// Reward codes of the rewarded-ad dispatch.
constexpr int kRewardGoldBonus = 4, kRewardBonusTime = 5, kRewardSkip = 6, kRewardSkipBonusHint = 7;
// Gold paid by OnComplete for a normal or a big room; the bonus is a separate payment that
// OnDoneNextRoom adds on top, so a normal room can bring 100 + 200 = 300.
constexpr int kGoldNormalRoom = 100, kGoldBigRoom = 300, kGoldBonus = 200;
// In seconds, like counter, whereas timeLimit is in minutes: 300 adds five minutes to the clock.
constexpr float kBonusSeconds = 300;

// Other singletons this file reaches.
void requestReward(int code) {
    // The code is stored before the ad is requested, so it is already in place when the ad's
    // outcome is dispatched.
    Advertisements::TYPE_REWARD = code;
    if (auto* a = ads()) a->ShowRewardedAd();
}
AudioManager* audio() { return AudioManager::Existing(); }
GameManager* gameManager() { return GameManager::Instance(); }
FirebaseAnalyticsManager* firebaseAnalytics() { return FirebaseAnalyticsManager::Existing(); }

// The feature tutorials' popups: 0 MyWorld, 1 the big map.
constexpr int kMyWorldPopup = 0, kBigMapPopup = 1;

// The popup takes the victory screen's place.
void showFeaturePopup(UIController& ui, int index) {
    show(ui.victoryCanvas, false);
    show(ui.tutorialCanvas, true);
    // Both popups are set on every call, so one left open by an earlier call cannot stay beside
    // the new one.
    show(at(ui.popTutorials, kMyWorldPopup), index == kMyWorldPopup);
    show(at(ui.popTutorials, kBigMapPopup), index == kBigMapPopup);
}
}  // namespace

// Without a game manager or a current room the picture stays as it was, but the preview still
// opens.
void UIController::SetUpDemo() {
    auto* gm = gameManager();
    if (auto* image = demoImage.get(); image && gm && gm->CurrentRoom()) {
        image->setSprite(gm->CurrentRoom()->demoSprite);
        image->setNativeSize();
    }
    show(demoUI, true);
    if (auto* panel = demoPanel.get()) panel->setLocalScale({0.9f, 0.9f, 0.9f});
    // From its start again, so each preview pops up the same way.
    if (auto* tween = demoPanelTween.get()) tween->Restart();
    if (Common::mrec_ad_popup_hint)
        if (auto* a = ads()) a->ShowMRecAd(true);
}

// Ends a level as won, whether it was solved or skipped through OnDoneSkip. Both kinds of room are
// paid and get the victory screen; only normal rooms go on to gifts and progress.
void UIController::OnComplete() {
    // The level's reward and progress land together: a kill in between must
    // not leave a room paid but not counted (the next launch would pay again).
    engine::PrefsBatch action;
    // Stopped first, so that update() cannot run the clock down to OnLose behind the victory
    // screen.
    isStartCounting = false;
    if (auto* a = audio()) a->Congrats();
    auto* gm = gameManager();
    int amount = kGoldBigRoom;
    if (Common::isBigLevel) {
        show(nextAndGetHintButton, false);
        show(justNextButton, false);
        show(at(backToMainMenuButtons, 2), true);
    } else {
        if (auto* analytics = firebaseAnalytics(); analytics && gm)
            analytics->LogLevelComplete(gm->CurrentRoomID, counter);
        show(nextAndGetHintButton, true);
        // Sometimes the rewarded next button reaches 50 units past its picture.
        const float draw = engine::Random::range(0.0f, 10.0f);
        if (auto* image = nextAndGetHintButton ? nextAndGetHintButton->getComponent<engine::Image>() : nullptr) {
            // Negative padding widens the touch area. With reward_hitbox at 3, draws below 3 widen
            // it, roughly three times in ten; at 0 it never happens. The padding is written either
            // way, so a wide area from an earlier level is undone.
            const float pad = Common::reward_hitbox > draw ? -50.0f : 0.0f;
            image->raycastPadding = {pad, pad, pad, pad};
        }
        show(justNextButton, true);
        show(at(backToMainMenuButtons, 2), false);
        amount = kGoldNormalRoom;
    }
    endgameGoldAmount = amount;
    if (auto* label = at(endgameGoldTexts, 0)) label->setText(std::to_string(amount));
    IncreaseGoldFromOutside(amount);
    ResetUseHint();
    // Ends a running freeze, which would otherwise carry over into the next room and hold its
    // clock.
    ResetTimeFreeze();
    ResetUseMagnet();
    ShowEndGameImage();
    show(victoryCanvas, true);
    startRoutine(OnDelayPlayCompleteVFX());

    if (!Common::isBigLevel && gm) {
        int highest = PlayerData::HighestRoom();
        // Compared before the highest room is raised below, so replaying an earlier room gives no
        // gift and opens no popup.
        if (highest == gm->CurrentRoomID) {
            // The first completion of the highest room reached: its gift, and
            // at rooms 2 and 5 the feature's popup in the victory screen's place.
            switch (highest) {
                case 1: PlayerData::SetHintNumber(Utilities::saturatingAdd(PlayerData::HintNumber(), 1)); break;
                case 2:
                    PlayerData::SetMagnetNumber(Utilities::saturatingAdd(PlayerData::MagnetNumber(), 1));
                    showFeaturePopup(*this, kMyWorldPopup);
                    break;
                case 5: showFeaturePopup(*this, kBigMapPopup); break;
                case 6: PlayerData::SetTimeFreezeNumber(Utilities::saturatingAdd(PlayerData::TimeFreezeNumber(), 1)); break;
                default: break;
            }
            UpdateItemNumberTexts();
        }
        // Progress never goes down and never passes the last room. With 20 rooms and a highest of
        // 7, finishing room 7 gives 8, finishing room 3 leaves 7, and finishing room 20 stays at
        // 20. OnNextRoom relies on that last case to recognise the end of the game.
        highest = std::min(std::max(highest, gm->CurrentRoomID + 1), static_cast<int>(gm->Rooms().size()));
        PlayerData::SetHighestRoom(highest);
        gm->UnlockLevels(highest);
    }
    // The ad is held back while a feature popup is up; a missing popup canvas counts as not up.
    auto* popups = tutorialCanvas.get();
    if (!popups || !popups->activeSelf())
        if (auto* a = ads()) a->ShowMRecAd(false);
}

void UIController::ShowEndGameImage() {
    auto* gm = gameManager();
    auto* image = endGameImage.get();
    if (!image || !gm || !gm->CurrentRoom()) return;
    image->setSprite(gm->CurrentRoom()->demoSprite);
    image->setNativeSize();
}

engine::Routine UIController::OnDelayPlayCompleteVFX() {
    // Real time, so the effects start even while the time scale is 0.
    co_await engine::wait::realtime(0.5f);
    for (auto& ref : victoryVFXs)
        if (auto* vfx = ref.get()) {
            vfx->stop(true);
            // Stopping alone may leave emitted particles on screen; clearing them makes each
            // victory start from an empty effect.
            vfx->clear(true);
            vfx->play(true);
        }
}

void UIController::StopParticlesImmediately() {
    for (auto& ref : victoryVFXs)
        if (auto* vfx = ref.get()) {
            vfx->stop(true);
            vfx->clear(true);
        }
}

// Expects OnComplete to have raised the highest room already: after room 7 it is 8, so the two
// differ and room 8 starts. They are equal only when no further room exists.
void UIController::OnNextRoom(int type) {
    if (Common::isBigLevel) return;
    auto* gm = gameManager();
    if (!gm) return;
    if (auto* a = audio()) a->StopSFX();
    StopParticlesImmediately();
    show(victoryCanvas, false);
    const int highest = PlayerData::HighestRoom();
    // Judged by the room just finished, before the number moves on. With a highest of 10, leaving
    // room 7 clears the flag; with a highest of 8 it is kept.
    if (highest > gm->CurrentRoomID + 1) isReplayWhenComplete = false;
    if (gm->CurrentRoomID == highest) {
        // The last room: the menu, with its done tick.
        BackToMainMenu(false);
        gm->SetHighestRoomDone();
    } else {
        gm->CurrentRoomID += 1;
        gm->PlayGame(gm->CurrentRoomID);
    }
    // The next room, or the menu, is already set up when the rewarded ad is requested. Returning
    // here keeps an interstitial from following it.
    if (type == 1) {
        requestReward(kRewardGoldBonus);
        return;
    }
    // CurrentRoomID is by now the room being entered: with a range of 3, going from room 5 to room
    // 6 matches.
    const int range = Common::ads_inter_level_range;
    // A range of 0 never matches (and must not divide).
    const bool onRange = range != 0 && gm->CurrentRoomID % range == 0;
    if (Common::is_first_inters_OK && Common::ads_inter_shown_on_level_end &&
        Common::ads_inter_start_level > gm->CurrentRoomID && onRange)
        ShowInterstitial();
}

void UIController::OnDoneNextRoom() {
    engine::PrefsBatch action;
    PlayerData::SetGold(Utilities::saturatingAdd<int64_t>(PlayerData::Gold(), kGoldBonus));
    if (!OnGoldChange.empty()) OnGoldChange.invoke();
}

// Only index 3 sets the finished-room replay flag; the other buttons leave it as it is.
void UIController::OnReplay(int i) {
    isStartCounting = false;
    if (i == 3) isReplayWhenComplete = true;
    softClick();
    StopParticlesImmediately();
    show(victoryCanvas, false);
    show(loseCanvas, false);
    auto* gm = gameManager();
    if (!gm) return;
    // Big rooms carry their number plus 1000 in CurrentRoomID, and PlayGameBig takes the plain
    // one: 1003 replays big room 3.
    if (Common::isBigLevel) gm->PlayGameBig(gm->CurrentRoomID - 1000);
    else gm->PlayGame(gm->CurrentRoomID);
}

void UIController::OnSkip() { requestReward(kRewardSkip); }

// A skipped room counts as fully completed, with its gold, gift and progress.
void UIController::OnDoneSkip() { OnComplete(); }

void UIController::OnSkipBonusHint() { requestReward(kRewardSkipBonusHint); }

void UIController::BonusTime() {
    softClick();
    requestReward(kRewardBonusTime);
}

// Resumes the same attempt: a clock that ran out at 0 shows 05:00 and counts again. Counting has
// to be switched back on because update() turns it off after a loss.
void UIController::OnDoneBonusTime() {
    counter = std::max(counter + kBonusSeconds, 0.0f);
    showCounter();
    isStartCounting = true;
    show(timeUpCanvas, false);
    show(loseCanvas, false);
    if (auto* a = ads()) a->DestroyMRecAd();
}

void UIController::SkipTimeUpUI() {
    softClick();
    show(timeUpCanvas, false);
    OnLose();
}

void UIController::OnLose() {
    if (auto* a = audio()) a->Lose();
    ResetUseHint();
    ResetTimeFreeze();
    ResetUseMagnet();
    startRoutine(OnDelayShowLoseImage());
}

engine::Routine UIController::OnDelayShowLoseImage() {
    if (!Common::isBigLevel)
        if (auto* gm = gameManager()) {
            // The attempts of this launch; a missing record counts none.
            if (auto* analytics = firebaseAnalytics())
                analytics->LogLevelFail(gm->CurrentRoomID, counter, gm->AttemptsOf(gm->CurrentRoomID));
        }
    if (auto* a = ads()) a->ShowMRecAd(false);
    // The lose screen appears at the end of the frame, after the resets made by OnLose.
    co_await engine::wait::endOfFrame();
    show(loseCanvas, true);
}

void UIController::EndgameToMainMenu() {
    softClick();
    StopParticlesImmediately();
    show(victoryCanvas, false);
    isReplayWhenComplete = false;
    BackToMainMenu(false);
}

void UIController::HideGamePlayUI() {
    // A finished room has no clock, whatever was pressed during its slide.
    isStartCounting = false;
    if (auto* skip = at(skipButtons, 0)) skip->gameObject().setActive(false);
    show(timeGO, false);
    show(hintButton, false);
    show(timeFreezeButton, false);
    show(magnetButton, false);
    // Found by its object name and not through demoUI, so renaming it in the scene would leave the
    // preview open over the finished room.
    if (auto* canvas = at(gameplayCanvases, 1))
        if (auto* demo = canvas->findChild("Demo UI")) demo->setActive(false);
    if (auto* replay = at(replayButtons, 2)) replay->gameObject().setActive(true);
}

// The height is local to the button's parent; 0 also stands for a missing button.
float UIController::GetPosYSettingBtn() const {
    if (auto* b = settingsButton.get()) return b->transform().localPosition().y;
    return 0;
}

// show_mrec spares the ad for one call only: the first call with it set keeps the ad and clears
// the flag, and the next one destroys the ad.
void UIController::OnDoneDestroyMRecAd() {
    Debug::Log(std::string("show_mrec") + (show_mrec ? "True" : "False"));
    if (!show_mrec)
        if (auto* a = ads()) a->DestroyMRecAd();
    show_mrec = false;
}
