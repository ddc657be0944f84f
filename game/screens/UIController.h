#pragma once
// The screen controller of the "Gameplay" scene: it owns every canvas there
// and switches between the main menu (home view or big map), MyWorld and
// play; opens and closes the panels; shows the gold; gates the MyWorld, big
// map and calendar entries by the highest room reached; and frames each
// level (countdown, power-ups, level end, ad break, feature tutorials).
//
// One class, one section per share, each share in its own source file:
//   UIController.cpp            creation, button wiring, screens, panels, gold, gates
//   UIController_Countdown.cpp  level countdown and time freeze
//   UIController_PowerUps.cpp   hint, magnet and time freeze from stock
//   UIController_LevelEnd.cpp   preview, victory, lose, replay, skip, back to the menu
//   UIController_AdBreak.cpp    the announced interstitial
//   UIController_Tutorials.cpp  the MyWorld and big-map tours
//
// Every scene reference may be missing (tests build the screen in code):
// the controller then skips what it would have shown or hidden.
#include <cstdint>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/TweenHandle.h"
#include "game/framework/Singleton.h"

namespace engine {
class Button;
class GameObject;
class Image;
class ParticleSystem;
class Text;
class Transform;
class TweenAnimation;
}  // namespace engine

class UIController : public KORM::NewestSingleton<UIController> {
    SR_COMPONENT(UIController)
public:
    using ObjectRef = engine::Ref<engine::GameObject>;
    using ButtonRef = engine::Ref<engine::Button>;

    // ==== Screens, panels and gold (UIController.cpp) =========================
    // Raised after every change of the gold made through this class.
    static inline engine::Event<> OnGoldChange;

    ObjectRef mainMenuCanvas;  // its rectangle's size drives the background sizing
    ObjectRef mainUI;          // home view of the main menu
    ObjectRef bigMapUI;        // big-map view, shown in place of mainUI; holds a scroll view
    ObjectRef myWorldCanvas;
    std::vector<ObjectRef> gameplayCanvases;
    ObjectRef loadingCanvas;  // transition overlay; hides itself
    // 0 main menu, 1 MyWorld, 2 gameplay, 3 only resized.
    std::vector<engine::Ref<engine::Image>> backgrounds;
    engine::Ref<engine::Image> gameplayBG;
    ObjectRef settingsUI;
    engine::Ref<engine::TweenAnimation> settingsUITween;
    ObjectRef ingameSettingsUI;
    engine::Ref<engine::TweenAnimation> ingameSettingsUITween;
    ObjectRef dailyCanvasUI;
    ButtonRef dailyButton;
    ObjectRef dailyNotif;
    ButtonRef myWorldButton;
    ObjectRef myWorldNotif;
    ButtonRef bigMapButton;
    ObjectRef bigMapNotif;
    ObjectRef bigMapLockText;
    ObjectRef moreGameButton;
    std::vector<engine::Ref<engine::Text>> goldTexts;
    int32_t gold = 0;  // gold last shown
    std::vector<engine::Sprite> roomButtonSprites;
    std::vector<ObjectRef> uiToggles;

    ButtonRef settingsButton, closeSettingsButton;
    ButtonRef ingameSettingsButton, closeIngameSettingsButton;
    ButtonRef closeDailyButton;
    ButtonRef myWorldToMainMenuButton, bigMapToMainButton;

    // Stored keys of the feature badges.
    static constexpr const char* kMyWorldNotifKey = "my_world_notif";
    static constexpr const char* kBigMapNotifKey = "big_map_notif";

    const std::vector<engine::Sprite>& RoomButtonSprites() const { return roomButtonSprites; }
    void SetRoomButtonSprites(std::vector<engine::Sprite> s) { roomButtonSprites = std::move(s); }

    // Switches to the gameplay screen for the room the game manager has just created.
    void PlayGame();
    // Leaves a room for the main menu; true on the way to a feature tutorial (no interstitial).
    void BackToMainMenu(bool isTutorial);

    void OpenSettings();
    void CloseSettings();
    void OpenIngameSettings();
    void CloseIngameSettings();
    void OpenDaily();
    void CloseDaily();
    void OpenMyWorld();
    void MyWorldToMainMenu();
    void OpenBigMap();
    void BigMapToMainMenu();
    engine::Routine OnDelayDisableSettingsUI();
    engine::Routine OnDelayDisableIngameSettingsUI();

    // Feature gates by the highest room reached (read at each call) and their badges.
    void DailyNotif();
    void MyWorldNotif();
    void BigMapNotif();

    void DisplayGoldText();
    void IncreaseGoldFromOutside(int amt);
    // No balance check: callers ask CheckEnoughGold first.
    void DecreaseGoldFromOutside(int amt);
    bool CheckEnoughGold(long long price) const;
    void DisplayCurrency();
    void ShowInterstitial();
    void ShowInterstitialMyworld();
    void SetGameplayBG(const engine::Sprite& sprite);

    // For scene controls.
    void AudioSoftClick();
    void ButtonSFX();
    void ToggleUI();
    void AdInspector();
    void SetupBG();

    // ==== Level countdown and time freeze (UIController_Countdown.cpp) ==========
    float timeLimit = 0;  // minutes of the current room's countdown
    float counter = 0;    // seconds left
    engine::Ref<engine::Text> timeText;
    ObjectRef timeGO;
    bool isTimeFreezing = false;
    float timeFreezeCounter = 0;
    ButtonRef timeFreezeButton;
    ObjectRef tutorial;  // first-play overlay, hidden at the first touch

    float Counter() const { return counter; }
    void SetCounter(float v) { counter = v; }
    bool IsStartCounting() const { return isStartCounting; }
    void SetIsStartCounting(bool on) { isStartCounting = on; }
    void SetUpTimeLimit();
    void ResetCounter();
    void StartCounting();
    void ResetTimeFreeze();

    // ==== Power-ups (UIController_PowerUps.cpp) ====================================
    ButtonRef hintButton, magnetButton;
    ObjectRef hintLock, hintUnlock, magnetLock, magnetUnlock, timeFreezeLock, timeFreezeUnlock;
    std::vector<engine::Ref<engine::Text>> itemNumberTexts;  // 0 hint, 1 time freeze, 2 magnet
    std::vector<ObjectRef> itemAdIcons;                      // same order

    bool IsUsedHint() const { return isUsedHint; }
    void SetIsUsedHint(bool on) { isUsedHint = on; }
    int HintCounter() const { return hintCounter; }
    void SetHintCounter(int n) { hintCounter = n; }
    bool IsMagnetActive() const { return isMagnetActive; }
    void SetIsMagnetActive(bool on) { isMagnetActive = on; }
    void CheckUnlockItems();
    void UseHint();
    void UseMagnet();
    void UseTimeFreeze();
    void OnDoneUseHint();
    void OnDoneUseMagnet();
    void OnDoneUseTimeFreeze();
    // Each counts one placement and ends the power-up after its fifth.
    void CheckUsedHint();
    void CheckUsedMagnet();
    void ResetUseHint();
    void ResetUseMagnet();
    void UpdateItemNumberTexts();

    // ==== Level end (UIController_LevelEnd.cpp) ========================================
    ObjectRef demoUI;  // the level preview, "Demo UI" under gameplay canvas 1
    engine::Ref<engine::Transform> demoPanel;
    engine::Ref<engine::Image> demoImage;
    engine::Ref<engine::TweenAnimation> demoPanelTween;
    ObjectRef victoryCanvas, loseCanvas, timeUpCanvas;
    ButtonRef nextAndGetHintButton, justNextButton;
    std::vector<ButtonRef> backToMainMenuButtons;  // 2: the victory screen of a big room
    // 2: the finished-room view's (shown by HideGamePlayUI); 3: the one that replays a finished room afresh.
    std::vector<ButtonRef> replayButtons;
    std::vector<ButtonRef> skipButtons;  // 0 skip by a rewarded ad, 1 bonus time by a rewarded ad
    ButtonRef bonusTimeButton, noThanksTimeUpButton;
    std::vector<engine::Ref<engine::Text>> endgameGoldTexts;
    int endgameGoldAmount = 0;
    engine::Ref<engine::Image> endGameImage;
    std::vector<engine::Ref<engine::ParticleSystem>> victoryVFXs;
    bool show_mrec = false;

    bool IsReplayWhenComplete() const { return isReplayWhenComplete; }
    void SetIsReplayWhenComplete(bool on) { isReplayWhenComplete = on; }
    void SetUpDemo();
    void OnComplete();
    void ShowEndGameImage();
    engine::Routine OnDelayPlayCompleteVFX();
    void StopParticlesImmediately();
    void OnNextRoom(int type);
    void OnDoneNextRoom();
    void OnReplay(int i);
    void OnSkip();
    void OnDoneSkip();
    void OnSkipBonusHint();
    void BonusTime();
    void OnDoneBonusTime();
    void SkipTimeUpUI();
    void OnLose();
    engine::Routine OnDelayShowLoseImage();
    void EndgameToMainMenu();
    // The finished-room display's services.
    void HideGamePlayUI();
    float GetPosYSettingBtn() const;
    void OnDoneDestroyMRecAd();

    // ==== Ad break (UIController_AdBreak.cpp) ===========================================
    ObjectRef InterstitialAdBreakCanvas;
    int interstitialAdBreakCounter = 3;
    engine::Ref<engine::Text> interstitialAdBreakCounterText;
    ObjectRef adBreakDoneCanvas;
    bool isAdBreak = false;

    // Shows the overlay and starts its routine (bound in the scene).
    void ShowInterstitialAdBreakCanvas();
    engine::Routine OnDelayHideInterstitialAdBreakCanvas();

    // ==== Feature tutorials (UIController_Tutorials.cpp) ====================================
    ObjectRef tutorialCanvas;
    std::vector<ObjectRef> popTutorials;  // 0 MyWorld, 1 big map
    ObjectRef tutorPanelMyWorld, tutorPanelBigMap;
    ObjectRef tutorBigMap;          // the pointer on the big map during its tour
    ObjectRef gameobjectMainMenu1;  // main-menu elements hidden during the MyWorld tour
    bool isTutorBigmap = false;
    engine::TweenHandle scaleInBigmapTween, scaleBigMapTween, scaleMyworldTween;

    void GoMainMenuNStartTutorial(int index);
    engine::Routine OnDelaySetPosTutor(int index);

    // ==== Engine hooks =======================================================================
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;

private:
    void wireButtons();
    void showCounter();  // the timer label from the seconds left
    void setBigMapScrolling(bool on);
    // The big-map tour's pointer on the map, pulsing, with the map's scrolling off.
    void showMapPointer();
    // Tour panels take no taps and go at the first touch (UIController_Tutorials.cpp).
    void closeTourPanelsAtFirstTouch();

    bool isStartCounting = false;
    bool isUsedHint = false;
    int hintCounter = 0;
    bool isMagnetActive = false;
    int magnetCounter = 0;
    bool isReplayWhenComplete = false;
    engine::RoutineHandle closingSettings_, closingIngameSettings_;
};
