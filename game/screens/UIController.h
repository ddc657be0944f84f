#pragma once
// Filled by the screens issue (menus, countdown, power-up buttons, level-end screens): for now the
// members the rooms call, each with the behaviour the rooms rely on.
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "game/framework/Singleton.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

class UIController : public KORM::NewestSingleton<UIController> {
    SR_COMPONENT(UIController)
public:
    // --- screens, panels and gold -------------------------------------------
    static inline engine::Event<> OnGoldChange;
    engine::Ref<engine::GameObject> mainMenuCanvas;
    engine::Ref<engine::Image> gameplayBG;
    engine::Ref<engine::Button> settingsButton;
    std::vector<engine::Sprite> roomButtonSprites;

    const std::vector<engine::Sprite>& RoomButtonSprites() const { return roomButtonSprites; }
    void SetRoomButtonSprites(std::vector<engine::Sprite> s) { roomButtonSprites = std::move(s); }
    void SetGameplayBG(const engine::Sprite& sprite);
    // Switches to the gameplay screen for the room the game manager has just created.
    void PlayGame();
    void IncreaseGoldFromOutside(int amt);
    void ShowInterstitial();
    void ShowInterstitialMyworld();

    // --- level countdown ------------------------------------------------------
    float counter = 0;  // remaining seconds
    bool IsStartCounting() const { return isStartCounting; }
    void SetIsStartCounting(bool on) { isStartCounting = on; }

    // --- power-ups --------------------------------------------------------------
    engine::Ref<engine::Button> hintButton, magnetButton;
    std::vector<engine::Ref<engine::Text>> itemNumberTexts;  // 0 hint, 1 time freeze, 2 magnet
    std::vector<engine::Ref<engine::GameObject>> itemAdIcons;

    bool IsUsedHint() const { return isUsedHint; }
    void SetIsUsedHint(bool on) { isUsedHint = on; }
    int HintCounter() const { return hintCounter; }
    void SetHintCounter(int n) { hintCounter = n; }
    bool IsMagnetActive() const { return isMagnetActive; }
    void SetIsMagnetActive(bool on) { isMagnetActive = on; }
    void OnDoneUseHint();
    void OnDoneUseMagnet();
    // Each counts one placement and ends the power-up after its last one.
    void CheckUsedHint();
    void CheckUsedMagnet();
    void ResetUseHint();
    void ResetUseMagnet();
    void UpdateItemNumberTexts();

    // --- level end ----------------------------------------------------------------
    engine::Ref<engine::GameObject> demoUI, victoryCanvas;
    engine::Ref<engine::Image> demoImage;
    std::vector<engine::Ref<engine::Button>> skipButtons, replayButtons;
    engine::Ref<engine::GameObject> timeGO;
    std::vector<engine::Ref<engine::GameObject>> gameplayCanvases;
    int endgameGoldAmount = 0;

    bool IsReplayWhenComplete() const { return isReplayWhenComplete; }
    void SetIsReplayWhenComplete(bool on) { isReplayWhenComplete = on; }
    void SetUpDemo();
    // Victory: gold, progress and first-completion gifts.
    void OnComplete();
    // The finished-room display's services.
    void HideGamePlayUI();
    float GetPosYSettingBtn() const;

    // --- ad break ---------------------------------------------------------------
    bool isAdBreak = false;

    void awake() override;

private:
    bool isStartCounting = false;
    bool isUsedHint = false;
    int hintCounter = 0;
    bool isMagnetActive = false;
    int magnetCounter = 0;
    bool isReplayWhenComplete = false;
};
