// The screen controller's creation, button wiring, screens, panels, gold
// display and feature gates.
#include "game/screens/UIController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/ads/AdManager.h"
#include "sdk/mediation/MediationSdk.h"
#include "game/ads/Advertisements.h"
#include "game/ads/NativeAdsManager.h"
#include "game/framework/Debug.h"
#include "game/puzzle/BigMapManager.h"
#include "game/puzzle/DailyManager.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/MyWorldManager.h"
#include "game/puzzle/Room.h"
#include "game/screens/AudioManager.h"
#include "game/screens/UIControllerHelpers.h"
#include "game/services/FirebaseAnalyticsManager.h"
#include "game/state/Common.h"
#include "game/state/PlayerData.h"
#include "game/state/Saturating.h"

using Utilities::Common;
using namespace uicontroller;

// The strings are the names by which scene data and calls by name find the members. Renaming a C++
// member is harmless as long as its string stays; changing a string cuts off the scenes and calls
// that use it.
SR_REGISTER(UIController, engine::Component, "UIController") {
    // Screens, panels and gold.
    t.field("mainMenuCanvas", &UIController::mainMenuCanvas)
        .field("mainUI", &UIController::mainUI)
        .field("bigMapUI", &UIController::bigMapUI)
        .field("myWorldCanvas", &UIController::myWorldCanvas)
        .field("gameplayCanvases", &UIController::gameplayCanvases)
        .field("loadingCanvas", &UIController::loadingCanvas)
        .field("backgrounds", &UIController::backgrounds)
        .field("gameplayBG", &UIController::gameplayBG)
        .field("settingsUI", &UIController::settingsUI)
        .field("settingsUITween", &UIController::settingsUITween)
        .field("ingameSettingsUI", &UIController::ingameSettingsUI)
        .field("ingameSettingsUITween", &UIController::ingameSettingsUITween)
        .field("dailyCanvasUI", &UIController::dailyCanvasUI)
        .field("dailyButton", &UIController::dailyButton)
        .field("dailyNotif", &UIController::dailyNotif)
        .field("myWorldButton", &UIController::myWorldButton)
        .field("myWorldNotif", &UIController::myWorldNotif)
        .field("bigMapButton", &UIController::bigMapButton)
        .field("bigMapNotif", &UIController::bigMapNotif)
        .field("bigMapLockText", &UIController::bigMapLockText)
        .field("moreGameButton", &UIController::moreGameButton)
        .field("goldTexts", &UIController::goldTexts)
        .field("roomButtonSprites", &UIController::roomButtonSprites)
        .field("uiToggles", &UIController::uiToggles)
        .field("settingsButton", &UIController::settingsButton)
        .field("closeSettingsButton", &UIController::closeSettingsButton)
        .field("ingameSettingsButton", &UIController::ingameSettingsButton)
        .field("closeIngameSettingsButton", &UIController::closeIngameSettingsButton)
        .field("closeDailyButton", &UIController::closeDailyButton)
        .field("myWorldToMainMenuButton", &UIController::myWorldToMainMenuButton)
        .field("bigMapToMainButton", &UIController::bigMapToMainButton)
        // Level countdown and time freeze.
        .field("timeText", &UIController::timeText)
        .field("timeGO", &UIController::timeGO)
        .field("timeFreezeButton", &UIController::timeFreezeButton)
        .field("tutorial", &UIController::tutorial)
        // Power-ups.
        .field("hintButton", &UIController::hintButton)
        .field("magnetButton", &UIController::magnetButton)
        .field("hintLock", &UIController::hintLock)
        .field("hintUnlock", &UIController::hintUnlock)
        .field("magnetLock", &UIController::magnetLock)
        .field("magnetUnlock", &UIController::magnetUnlock)
        .field("timeFreezeLock", &UIController::timeFreezeLock)
        .field("timeFreezeUnlock", &UIController::timeFreezeUnlock)
        .field("itemNumberTexts", &UIController::itemNumberTexts)
        .field("itemAdIcons", &UIController::itemAdIcons)
        // Level end.
        .field("demoUI", &UIController::demoUI)
        .field("demoPanel", &UIController::demoPanel)
        .field("demoImage", &UIController::demoImage)
        .field("demoPanelTween", &UIController::demoPanelTween)
        .field("victoryCanvas", &UIController::victoryCanvas)
        .field("loseCanvas", &UIController::loseCanvas)
        .field("timeUpCanvas", &UIController::timeUpCanvas)
        .field("nextAndGetHintButton", &UIController::nextAndGetHintButton)
        .field("justNextButton", &UIController::justNextButton)
        .field("backToMainMenuButtons", &UIController::backToMainMenuButtons)
        .field("replayButtons", &UIController::replayButtons)
        .field("skipButtons", &UIController::skipButtons)
        .field("bonusTimeButton", &UIController::bonusTimeButton)
        .field("noThanksTimeUpButton", &UIController::noThanksTimeUpButton)
        .field("endgameGoldTexts", &UIController::endgameGoldTexts)
        .field("endGameImage", &UIController::endGameImage)
        .field("victoryVFXs", &UIController::victoryVFXs)
        // Ad break.
        .field("InterstitialAdBreakCanvas", &UIController::InterstitialAdBreakCanvas)
        .field("interstitialAdBreakCounterText", &UIController::interstitialAdBreakCounterText)
        .field("adBreakDoneCanvas", &UIController::adBreakDoneCanvas)
        // Feature tutorials.
        .field("tutorialCanvas", &UIController::tutorialCanvas)
        .field("popTutorials", &UIController::popTutorials)
        .field("tutorPanelMyWorld", &UIController::tutorPanelMyWorld)
        .field("tutorPanelBigMap", &UIController::tutorPanelBigMap)
        .field("tutorBigMap", &UIController::tutorBigMap)
        .field("gameobjectMainMenu1", &UIController::gameobjectMainMenu1);

    // Operations scene controls and delayed calls reach by name.
    t.method("PlayGame", &UIController::PlayGame)
        .method("BackToMainMenu", &UIController::BackToMainMenu)
        .method("OpenSettings", &UIController::OpenSettings)
        .method("CloseSettings", &UIController::CloseSettings)
        .method("OpenIngameSettings", &UIController::OpenIngameSettings)
        .method("CloseIngameSettings", &UIController::CloseIngameSettings)
        .method("OpenDaily", &UIController::OpenDaily)
        .method("CloseDaily", &UIController::CloseDaily)
        .method("OpenMyWorld", &UIController::OpenMyWorld)
        .method("MyWorldToMainMenu", &UIController::MyWorldToMainMenu)
        .method("OpenBigMap", &UIController::OpenBigMap)
        .method("BigMapToMainMenu", &UIController::BigMapToMainMenu)
        .method("DailyNotif", &UIController::DailyNotif)
        .method("MyWorldNotif", &UIController::MyWorldNotif)
        .method("BigMapNotif", &UIController::BigMapNotif)
        .method("DisplayGoldText", &UIController::DisplayGoldText)
        .method("IncreaseGoldFromOutside", &UIController::IncreaseGoldFromOutside)
        .method("DecreaseGoldFromOutside", &UIController::DecreaseGoldFromOutside)
        .method("DisplayCurrency", &UIController::DisplayCurrency)
        .method("ShowInterstitial", &UIController::ShowInterstitial)
        .method("ShowInterstitialMyworld", &UIController::ShowInterstitialMyworld)
        .method("AudioSoftClick", &UIController::AudioSoftClick)
        .method("ButtonSFX", &UIController::ButtonSFX)
        .method("ToggleUI", &UIController::ToggleUI)
        .method("AdInspector", &UIController::AdInspector)
        .method("SetupBG", &UIController::SetupBG)
        .method("SetUpTimeLimit", &UIController::SetUpTimeLimit)
        .method("StartCounting", &UIController::StartCounting)
        .method("ResetTimeFreeze", &UIController::ResetTimeFreeze)
        .method("CheckUnlockItems", &UIController::CheckUnlockItems)
        .method("UseHint", &UIController::UseHint)
        .method("UseMagnet", &UIController::UseMagnet)
        .method("UseTimeFreeze", &UIController::UseTimeFreeze)
        .method("OnDoneUseHint", &UIController::OnDoneUseHint)
        .method("OnDoneUseMagnet", &UIController::OnDoneUseMagnet)
        .method("OnDoneUseTimeFreeze", &UIController::OnDoneUseTimeFreeze)
        .method("UpdateItemNumberTexts", &UIController::UpdateItemNumberTexts)
        .method("SetUpDemo", &UIController::SetUpDemo)
        .method("OnComplete", &UIController::OnComplete)
        .method("OnNextRoom", &UIController::OnNextRoom)
        .method("OnDoneNextRoom", &UIController::OnDoneNextRoom)
        .method("OnReplay", &UIController::OnReplay)
        .method("OnSkip", &UIController::OnSkip)
        .method("OnDoneSkip", &UIController::OnDoneSkip)
        .method("OnSkipBonusHint", &UIController::OnSkipBonusHint)
        .method("BonusTime", &UIController::BonusTime)
        .method("OnDoneBonusTime", &UIController::OnDoneBonusTime)
        .method("SkipTimeUpUI", &UIController::SkipTimeUpUI)
        .method("OnLose", &UIController::OnLose)
        .method("EndgameToMainMenu", &UIController::EndgameToMainMenu)
        .method("HideGamePlayUI", &UIController::HideGamePlayUI)
        .method("OnDoneDestroyMRecAd", &UIController::OnDoneDestroyMRecAd)
        .method("GoMainMenuNStartTutorial", &UIController::GoMainMenuNStartTutorial);
}

namespace uicontroller {

void softClick() {
    if (auto* audio = AudioManager::Existing()) audio->SoftClick();
}

// May be null, so callers test the result and leave out the ad step when there is no ads object.
Advertisements* ads() { return Advertisements::Existing(); }

// A stored 3,000,000,000 is shown as 2,147,483,647. Only the label's number is limited; the stored
// balance keeps its full value.
int32_t goldForDisplay(int64_t stored) {
    // A corrupted store may hold any float; show the nearest number a label
    // can hold rather than whatever an out-of-range conversion would give.
    return static_cast<int32_t>(std::clamp<int64_t>(stored, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace uicontroller

namespace {

// The other singletons this file reaches, beside the sound and the ads above.
GameManager* gameManager() { return GameManager::Instance(); }
// Each of these can be null in a scene without that manager. The callers below test the pointer
// and skip just that manager's part, so the screens still switch.
FirebaseAnalyticsManager* firebaseAnalytics() { return FirebaseAnalyticsManager::Existing(); }
NativeAdsManager* nativeAds() { return NativeAdsManager::Existing(); }
DailyManager* dailyManager() { return DailyManager::Existing(); }
MyWorldManager* myWorldManager() { return MyWorldManager::Existing(); }
BigMapManager* bigMapManager() { return BigMapManager::Existing(); }

}  // namespace

// --- creation ---------------------------------------------------------------------

void UIController::awake() {
    NewestSingleton::awake();
    Debug::Log(fmt::format("Instance{} (UIController)", objectName()));
    wireButtons();
    // The three gates run here so that the menu's buttons match the stored progress from the
    // beginning. BackToMainMenu runs them again, since a level just played may have raised the
    // highest room.
    DailyNotif();
    MyWorldNotif();
    BigMapNotif();
}

void UIController::wireButtons() {
    // Takes handlers without arguments and skips a button the scene has not set. Handlers that
    // need an argument get their own lambdas below.
    auto wire = [this](const ButtonRef& button, auto handler) {
        if (auto* b = button.get()) b->onClick.addListener(this, [this, handler] { (this->*handler)(); });
    };
    wire(settingsButton, &UIController::OpenSettings);
    wire(closeSettingsButton, &UIController::CloseSettings);
    wire(ingameSettingsButton, &UIController::OpenIngameSettings);
    wire(closeIngameSettingsButton, &UIController::CloseIngameSettings);
    wire(dailyButton, &UIController::OpenDaily);
    wire(closeDailyButton, &UIController::CloseDaily);
    wire(hintButton, &UIController::UseHint);
    wire(timeFreezeButton, &UIController::UseTimeFreeze);
    wire(magnetButton, &UIController::UseMagnet);
    // At most the first three entries lead to EndgameToMainMenu; a shorter list simply ends the
    // loop sooner.
    for (std::size_t i = 0; i < 3 && i < backToMainMenuButtons.size(); ++i)
        wire(backToMainMenuButtons[i], &UIController::EndgameToMainMenu);
    // The two next buttons share OnNextRoom and differ only in the argument: 1 from
    // nextAndGetHintButton, 0 from justNextButton.
    if (auto* b = nextAndGetHintButton.get()) b->onClick.addListener(this, [this] { OnNextRoom(1); });
    if (auto* b = justNextButton.get()) b->onClick.addListener(this, [this] { OnNextRoom(0); });
    // k is captured by value, so each replay button passes its own place in the list to OnReplay.
    // The order of the scene's list therefore matters.
    for (std::size_t k = 0; k < replayButtons.size(); ++k)
        if (auto* b = replayButtons[k].get()) b->onClick.addListener(this, [this, k] { OnReplay(int(k)); });
    if (auto* b = at(skipButtons, 0)) b->onClick.addListener(this, [this] { OnSkip(); });
    if (auto* b = at(skipButtons, 1)) b->onClick.addListener(this, [this] { OnSkipBonusHint(); });
    wire(bonusTimeButton, &UIController::BonusTime);
    wire(noThanksTimeUpButton, &UIController::SkipTimeUpUI);
    wire(myWorldButton, &UIController::OpenMyWorld);
    wire(myWorldToMainMenuButton, &UIController::MyWorldToMainMenu);
    wire(bigMapButton, &UIController::OpenBigMap);
    wire(bigMapToMainButton, &UIController::BigMapToMainMenu);
}

// Paired with the removal in onDisable: the gold labels follow OnGoldChange only while this
// component is enabled.
void UIController::onEnable() { OnGoldChange.add(this, &UIController::DisplayGoldText); }

void UIController::onDisable() { OnGoldChange.remove(this, &UIController::DisplayGoldText); }

void UIController::start() {
    show(moreGameButton, Advertisements::moreGamesInit);
    Debug::Log("start UI");
    // The event reports only later changes, so the labels need this first drawing from the store.
    DisplayGoldText();
    UpdateItemNumberTexts();
    SetupBG();
}

// --- screens ------------------------------------------------------------------------

void UIController::PlayGame() {
    // A visible pointer means that the tour has led the player onto the map. Without it the whole
    // block is skipped, and the tweens and the map's scrolling stay as they are.
    if (auto* pointer = tutorBigMap.get(); pointer && pointer->activeSelf()) {
        // The big-map tour ends once a room is started from the map.
        isTutorBigmap = false;
        pointer->setActive(false);
        scaleBigMapTween.kill();
        scaleInBigmapTween.kill();
        setBigMapScrolling(true);
    }
    // Big levels go without the first skip button and without time freeze; hint and magnet are
    // shown in both kinds of level.
    if (auto* skip = at(skipButtons, 0)) skip->gameObject().setActive(!Common::isBigLevel);
    show(timeFreezeButton, !Common::isBigLevel);
    show(hintButton, true);
    show(magnetButton, true);
    if (auto* replay = at(replayButtons, 2)) replay->gameObject().setActive(false);
    if (auto* native = nativeAds()) native->NativeLevel();
    softClick();
    show(loadingCanvas, true);
    show(mainMenuCanvas, false);
    // Background 0 goes with the main menu, 1 with MyWorld and 2 with play. A screen change must
    // hide the one it leaves as well as show the new one, or both stay visible.
    show(at(backgrounds, 0), false);
    show(at(backgrounds, 2), true);
    for (auto& canvas : gameplayCanvases) show(canvas, true);
    CheckUnlockItems();
    SetUpTimeLimit();
    if (PlayerData::IsFirstTimeCheckTutorialDisplay() == 1) show(tutorial, true);
    // Uses the room the game manager already holds, so the room has to be chosen before PlayGame
    // is called. With no manager or no current room the screens still switch, but no room is set
    // up.
    if (auto* gm = gameManager())
        if (auto* room = gm->CurrentRoom()) room->SetupCompleteRoom();
    if (auto* a = ads()) a->ShowMRecAd(true);
}

// Leaves a level from whatever state it is in: the countdown stops, power-ups are reset, and the
// menu takes the place of the play screens. isTutorial changes one thing only, which is that no
// interstitial is asked for.
void UIController::BackToMainMenu(bool isTutorial) {
    isStartCounting = false;
    softClick();
    ResetUseHint();
    ResetTimeFreeze();
    ResetUseMagnet();
    DailyNotif();
    MyWorldNotif();
    BigMapNotif();
    // OpenIngameSettings sets the time scale to 0, and leaving from that panel does not pass
    // through CloseIngameSettings. Without this line game time would stand still in the menu.
    engine::Time::setTimeScale(1);
    show(loadingCanvas, true);
    show(mainMenuCanvas, true);
    show(at(backgrounds, 0), true);
    show(at(backgrounds, 2), false);
    // Hidden at once, with no closing tween. The next openPanel finds the panel inactive and
    // therefore rewinds its tween before playing it.
    show(ingameSettingsUI, false);
    show(loseCanvas, false);
    for (auto& canvas : gameplayCanvases) show(canvas, false);
    // The quit is logged with the current room's ID and the counter, and only for levels that are
    // not big ones.
    if (!Common::isBigLevel)
        if (auto* analytics = firebaseAnalytics())
            if (auto* gm = gameManager()) analytics->LogLevelQuit(gm->CurrentRoomID, counter);
    // An interstitial is asked for only when this is no tutorial return and is_first_inters_OK is
    // set.
    if (!isTutorial && Common::is_first_inters_OK) ShowInterstitial();
    if (auto* a = ads()) a->ShowMRecAd(false);
}

// --- panels ---------------------------------------------------------------------------

namespace {
// Opens a panel by its tween. A panel hidden without closing (left for the
// menu) starts its opening from the beginning; one still closing stops
// closing and turns back.
void openPanel(const UIController::ObjectRef& panel, const engine::Ref<engine::TweenAnimation>& tweenRef,
               UIController& ui, engine::RoutineHandle& closing) {
    // A close still waiting out its 0.4 seconds would otherwise hide the panel shortly after it
    // had been opened again.
    ui.stopRoutine(closing);
    auto* go = panel.get();
    // Has to be read before the panel is shown, because afterwards it would count as active in
    // every case. If a close began 0.2 seconds ago, the panel is still active, so there is no
    // rewind and the tween turns back from where it stands.
    const bool wasHidden = go && !go->activeSelf();
    show(go, true);
    if (auto* tween = tweenRef.get()) {
        if (wasHidden) tween->Rewind();
        tween->PlayForward();
    }
}
}  // namespace

void UIController::OpenSettings() {
    softClick();
    show(moreGameButton, Advertisements::moreGamesInit);
    openPanel(settingsUI, settingsUITween, *this, closingSettings_);
    if (auto* a = ads()) a->ShowMRecAd(false);
}

void UIController::CloseSettings() {
    softClick();
    if (auto* tween = settingsUITween.get()) tween->PlayBackwards();
    // The handle is kept so that openPanel can cancel the delayed hiding when the settings are
    // opened again in the meantime.
    closingSettings_ = startRoutine(OnDelayDisableSettingsUI());
}

engine::Routine UIController::OnDelayDisableSettingsUI() {
    if (auto* a = ads()) a->DestroyMRecAd();
    // Gives the tween time to play backwards before the panel goes; a closing tween longer than
    // 0.4 seconds would be cut short. Real time is used so that the wait does not depend on the
    // time scale.
    co_await engine::wait::realtime(0.4f);
    show(settingsUI, false);
}

void UIController::OpenIngameSettings() {
    softClick();
    // Game time stands still while the panel is open.
    engine::Time::setTimeScale(0);
    openPanel(ingameSettingsUI, ingameSettingsUITween, *this, closingIngameSettings_);
    if (auto* a = ads()) a->ShowMRecAd(false);
}

void UIController::CloseIngameSettings() {
    softClick();
    // Game time runs again at the click, while the closing tween is still playing, and not only
    // once the panel is hidden.
    engine::Time::setTimeScale(1);
    if (auto* tween = ingameSettingsUITween.get()) tween->PlayBackwards();
    closingIngameSettings_ = startRoutine(OnDelayDisableIngameSettingsUI());
}

engine::Routine UIController::OnDelayDisableIngameSettingsUI() {
    if (auto* a = ads()) a->DestroyMRecAd();
    // The same 0.4 seconds as for the main settings panel. BackToMainMenu may hide the panel
    // during this wait; hiding it a second time then changes nothing.
    co_await engine::wait::realtime(0.4f);
    show(ingameSettingsUI, false);
}

void UIController::OpenDaily() {
    softClick();
    // A day that began while the game ran opens the calendar now, as its badge says.
    if (auto* daily = dailyManager()) daily->SetUpDays();
    show(dailyCanvasUI, true);
}

void UIController::CloseDaily() {
    softClick();
    show(dailyCanvasUI, false);
}

// --- MyWorld ----------------------------------------------------------------------------

void UIController::OpenMyWorld() {
    softClick();
    show(myWorldCanvas, true);
    show(mainMenuCanvas, false);
    show(at(backgrounds, 0), false);
    show(at(backgrounds, 1), true);
    if (auto* myWorld = myWorldManager()) myWorld->SetUpItemsOnFirst();
    // The count is zeroed before the flag is set, so that time from an earlier visit is not
    // carried into this one. MyWorldToMainMenu clears both again.
    Advertisements::count_time_countdown_inters_myworld = 0;
    Advertisements::start_countdown_show_inters_myworld = true;
}

void UIController::MyWorldToMainMenu() {
    // During the MyWorld tutorial the back button does nothing at all: no sound, no change of
    // screen, and the badge is not yet stored as seen.
    if (auto* myWorld = myWorldManager(); myWorld && myWorld->IsTutorial()) return;
    // Stores 1 for "seen"; MyWorldNotif shows the badge while the value is 0. The badge therefore
    // goes when the player first leaves MyWorld, not on entering it.
    engine::prefs().setInt(kMyWorldNotifKey, 1);
    show(myWorldNotif, false);
    softClick();
    show(myWorldCanvas, false);
    show(mainMenuCanvas, true);
    show(at(backgrounds, 0), true);
    show(at(backgrounds, 1), false);
    // Called while the countdown's flag and count still hold the values of this visit; the two
    // lines below clear them.
    if (auto* gm = gameManager()) gm->CheckShowInterstitialAdMyworld();
    Advertisements::start_countdown_show_inters_myworld = false;
    Advertisements::count_time_countdown_inters_myworld = 0;
    show(tutorPanelMyWorld, false);
    scaleMyworldTween.kill();
    if (auto* group = gameobjectMainMenu1.get(); group && !group->activeSelf()) group->setActive(true);
}

// --- big map ----------------------------------------------------------------------------

void UIController::OpenBigMap() {
    // With the formula below, rooms 1 to 5 give 0, rooms 6 to 10 give 1 and room 11 gives 2.
    // Dividing by 5.0 and rounding down makes room 0 give -1, where integer division would give 0.
    const int h = PlayerData::HighestRoom();
    // The number of open big rooms: one at room 6, one more every five rooms.
    const int openBigRooms = static_cast<int>(std::floor((h - 1) / 5.0));
    // BigMapNotif shows its badge while this value is 0 or less. From room 6 on at least 1 is
    // stored, so opening the map once marks it as seen.
    engine::prefs().setInt(kBigMapNotifKey, openBigRooms);
    show(bigMapNotif, false);
    softClick();
    show(bigMapUI, true);
    show(mainUI, false);
    if (auto* map = bigMapManager()) map->SetupBigMap();
    // While the tour runs, each opening of the map brings up the pointer again; otherwise a
    // pointer left over from the scene or an earlier visit is hidden.
    if (isTutorBigmap) showMapPointer();
    else show(tutorBigMap, false);
}

void UIController::BigMapToMainMenu() {
    // There is no way back by this button during the tour. It answers again once the flag is
    // cleared, as PlayGame does when a room is started with the pointer showing.
    if (isTutorBigmap) return;
    softClick();
    show(bigMapUI, false);
    show(mainUI, true);
    if (auto* panel = tutorPanelBigMap.get(); panel && panel->activeSelf()) panel->setActive(false);
    scaleBigMapTween.kill();
}

// Looks up the scroll view below the big map at each call instead of keeping it. A missing map or
// scroll view makes the call do nothing.
void UIController::setBigMapScrolling(bool on) {
    if (auto* map = bigMapUI.get())
        if (auto* scroll = map->getComponentInChildren<engine::ScrollRect>(true)) scroll->setEnabled(on);
}

// --- feature gates ----------------------------------------------------------------------

void UIController::DailyNotif() {
    // The calendar opens at room 5: with 4 the button is hidden, with 5 it is shown. Without a
    // daily manager the button still appears, but its badge stays off.
    if (PlayerData::HighestRoom() >= 5) {
        show(dailyButton, true);
        auto* daily = dailyManager();
        show(dailyNotif, daily && daily->DailyAvail());
    } else {
        show(dailyButton, false);
    }
}

void UIController::MyWorldNotif() {
    // The button appears from room 3 on. The badge depends on the stored flag alone, and a missing
    // key reads as 0, so a new player gets the badge.
    show(myWorldButton, PlayerData::HighestRoom() > 2);
    show(myWorldNotif, engine::prefs().getInt(kMyWorldNotifKey, 0) == 0);
}

void UIController::BigMapNotif() {
    // Unlike the other two buttons, this one is not hidden while locked; it is made unresponsive
    // and the lock text explains it. The limit has to agree with the formula in OpenBigMap, where
    // room 6 is the first to give an open big room: (6 - 1) / 5 = 1.
    if (PlayerData::HighestRoom() < 6) {
        setInteractable(bigMapButton, false);
        show(bigMapNotif, false);
        show(bigMapLockText, true);
    } else {
        setInteractable(bigMapButton, true);
        show(bigMapLockText, false);
        show(bigMapNotif, engine::prefs().getInt(kBigMapNotifKey, 0) <= 0);
    }
}

// --- gold ---------------------------------------------------------------------------------

void UIController::DisplayGoldText() {
    // Reads the store afresh instead of taking an amount, so it can serve as a plain listener of
    // OnGoldChange. The member gold holds the limited number that is shown, not the exact balance.
    gold = goldForDisplay(PlayerData::Gold());
    Debug::Log(fmt::format("display gold:{}", gold));
    const std::string digits = std::to_string(gold);
    for (auto& label : goldTexts)
        if (auto* t = label.get()) t->setText(digits);
}

void UIController::IncreaseGoldFromOutside(int amt) {
    // The addition stops at the limits of 64 bits instead of overflowing. The new balance is
    // stored before the event is raised, because DisplayGoldText reads it from the store.
    PlayerData::SetGold(Utilities::saturatingAdd<int64_t>(PlayerData::Gold(), amt));
    if (!OnGoldChange.empty()) OnGoldChange.invoke();
}

void UIController::DecreaseGoldFromOutside(int amt) {
    // amt is widened before its sign is changed: the lowest int, -2,147,483,648, has no positive
    // counterpart in 32 bits but has one in 64. There is no comparison with the balance here;
    // CheckEnoughGold is the separate test for that.
    PlayerData::SetGold(Utilities::saturatingAdd<int64_t>(PlayerData::Gold(), -int64_t(amt)));
    if (!OnGoldChange.empty()) OnGoldChange.invoke();
}

// An exact match is enough: 100 gold pays a price of 100. The test uses the stored balance rather
// than the number on the labels, which may have been limited.
bool UIController::CheckEnoughGold(long long price) const { return PlayerData::Gold() >= price; }

// Changes no gold; it raises the event so that all its listeners redraw, not just the labels of
// this controller.
void UIController::DisplayCurrency() {
    if (!OnGoldChange.empty()) OnGoldChange.invoke();
}

// --- ads ----------------------------------------------------------------------------------

void UIController::ShowInterstitial() {
    if (auto* a = ads()) a->ShowInterstitialAd();
}

void UIController::ShowInterstitialMyworld() {
    if (auto* a = ads()) a->ShowInterstitialAdMyworld();
}

void UIController::AdInspector() {
    sdk::mediation::MediationSdk::ShowCreativeDebugger();
}

// --- small scene services -----------------------------------------------------------------

void UIController::SetGameplayBG(const engine::Sprite& sprite) {
    if (auto* bg = gameplayBG.get()) bg->setSprite(sprite);
}

void UIController::AudioSoftClick() { softClick(); }

void UIController::ButtonSFX() { softClick(); }

void UIController::ToggleUI() {
    // Each object is flipped by itself, so a mixed set stays mixed: what was shown is hidden, and
    // what was hidden is shown.
    for (auto& ref : uiToggles)
        if (auto* go = ref.get()) go->setActive(!go->activeSelf());
}

void UIController::SetupBG() {
    auto* menu = mainMenuCanvas.get();
    // Without the menu canvas there is no size to work from, and the backgrounds keep the one they
    // have.
    if (!menu) return;
    const engine::Rect r = menu->transform().rect();
    const float w = r.width, h = r.height;
    // Picks a size that is at least as large as the canvas in both directions. At 1080 x 2340 the
    // height passes 1080 * 16 / 9 = 1920, so the result is 2160 x 2340. At 1080 x 1440 it does
    // not, and the result is 1080 x 2160; a height below 16/9 of the width is always less than
    // twice the width.
    const engine::Vec2 size = h >= w * 16.0f / 9.0f ? engine::Vec2{2 * w, h} : engine::Vec2{w, 2 * w};
    // Covers the first four backgrounds, hidden ones included, so that a later change of screen
    // needs no new sizing. Missing entries are skipped.
    for (std::size_t i = 0; i < 4; ++i)
        if (auto* bg = at(backgrounds, i)) bg->transform().setSizeDelta(size);
}
