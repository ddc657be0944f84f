#include "game/screens/UIController.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/Advertisements.h"
#include "game/ads/NativeAdsManager.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/Room.h"
#include "game/screens/AudioManager.h"
#include "game/services/FirebaseAnalyticsManager.h"
#include "game/state/Common.h"
#include "game/state/PlayerData.h"

using Utilities::Common;

SR_REGISTER(UIController, engine::Component, "UIController") {
    t.field("mainMenuCanvas", &UIController::mainMenuCanvas)
        .field("gameplayBG", &UIController::gameplayBG)
        .field("settingsButton", &UIController::settingsButton)
        .field("roomButtonSprites", &UIController::roomButtonSprites)
        .field("hintButton", &UIController::hintButton)
        .field("magnetButton", &UIController::magnetButton)
        .field("itemNumberTexts", &UIController::itemNumberTexts)
        .field("itemAdIcons", &UIController::itemAdIcons)
        .field("demoUI", &UIController::demoUI)
        .field("victoryCanvas", &UIController::victoryCanvas)
        .field("demoImage", &UIController::demoImage)
        .field("skipButtons", &UIController::skipButtons)
        .field("replayButtons", &UIController::replayButtons)
        .field("timeGO", &UIController::timeGO)
        .field("gameplayCanvases", &UIController::gameplayCanvases)
        .method("PlayGame", &UIController::PlayGame)
        .method("OnComplete", &UIController::OnComplete)
        .method("OnDoneUseHint", &UIController::OnDoneUseHint)
        .method("OnDoneUseMagnet", &UIController::OnDoneUseMagnet)
        .method("IncreaseGoldFromOutside", &UIController::IncreaseGoldFromOutside);
}

namespace {
template <class T>
void showObject(const engine::Ref<T>& ref, bool on) {
    if (auto* p = ref.get()) {
        if constexpr (std::is_same_v<T, engine::GameObject>)
            p->setActive(on);
        else
            p->gameObject().setActive(on);
    }
}
template <class T>
T* at(const std::vector<engine::Ref<T>>& list, std::size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}
void setInteractable(const engine::Ref<engine::Button>& b, bool on) {
    if (auto* p = b.get()) p->setInteractable(on);
}
}  // namespace

void UIController::awake() { NewestSingleton::awake(); }

// --- screens, panels and gold -------------------------------------------------

void UIController::SetGameplayBG(const engine::Sprite& sprite) {
    if (auto* bg = gameplayBG.get()) bg->setSprite(sprite);
}

void UIController::PlayGame() {
    if (auto* skip = at(skipButtons, 0)) skip->gameObject().setActive(!Common::isBigLevel);
    showObject(hintButton, true);
    showObject(magnetButton, true);
    if (auto* replay = at(replayButtons, 2)) replay->gameObject().setActive(false);
    if (auto* native = NativeAdsManager::Existing()) native->NativeLevel();
    showObject(mainMenuCanvas, false);
    for (auto& canvas : gameplayCanvases) showObject(canvas, true);
    if (auto* gm = GameManager::Instance())
        if (auto* room = gm->CurrentRoom()) room->SetupCompleteRoom();
    if (auto* ads = Advertisements::Existing()) ads->ShowMRecAd(true);
}

void UIController::IncreaseGoldFromOutside(int amt) {
    PlayerData::SetGold(PlayerData::Gold() + amt);
    if (!OnGoldChange.empty()) OnGoldChange.invoke();
}

void UIController::ShowInterstitial() {
    if (auto* ads = Advertisements::Existing()) ads->ShowInterstitialAd();
}

void UIController::ShowInterstitialMyworld() {
    if (auto* ads = Advertisements::Existing()) ads->ShowInterstitialAdMyworld();
}

// --- power-ups ----------------------------------------------------------------

void UIController::OnDoneUseHint() {
    isUsedHint = true;
    hintCounter = 5;
    setInteractable(hintButton, false);
}

void UIController::OnDoneUseMagnet() {
    isMagnetActive = true;
    magnetCounter = 5;
    setInteractable(magnetButton, false);
}

void UIController::CheckUsedHint() {
    if (hintCounter <= 0) return;
    if (hintCounter-- == 1) ResetUseHint();
}

void UIController::CheckUsedMagnet() {
    if (magnetCounter <= 0) return;
    if (magnetCounter-- == 1) ResetUseMagnet();
}

void UIController::ResetUseHint() {
    isUsedHint = false;
    hintCounter = 0;
    if (PlayerData::HighestRoom() > 1) setInteractable(hintButton, true);
}

void UIController::ResetUseMagnet() {
    isMagnetActive = false;
    magnetCounter = 0;
    if (PlayerData::HighestRoom() > 2) setInteractable(magnetButton, true);
}

void UIController::UpdateItemNumberTexts() {
    const int stocks[] = {PlayerData::HintNumber(), PlayerData::TimeFreezeNumber(), PlayerData::MagnetNumber()};
    for (std::size_t i = 0; i < 3; ++i) {
        if (auto* text = at(itemNumberTexts, i)) text->setText(std::to_string(stocks[i]));
        if (auto* icon = at(itemAdIcons, i)) icon->setActive(stocks[i] <= 0);
    }
}

// --- level end ------------------------------------------------------------------

void UIController::SetUpDemo() {
    auto* gm = GameManager::Instance();
    if (auto* image = demoImage.get(); image && gm && gm->CurrentRoom()) {
        image->setSprite(gm->CurrentRoom()->demoSprite);
        image->setNativeSize();
    }
    showObject(demoUI, true);
    if (Common::mrec_ad_popup_hint)
        if (auto* ads = Advertisements::Existing()) ads->ShowMRecAd(true);
}

void UIController::OnComplete() {
    isStartCounting = false;
    if (auto* audio = AudioManager::Existing()) audio->Congrats();
    auto* gm = GameManager::Instance();
    int amount = 300;
    if (!Common::isBigLevel) {
        if (auto* analytics = FirebaseAnalyticsManager::Existing(); analytics && gm)
            analytics->LogLevelComplete(gm->CurrentRoomID, counter);
        amount = 100;
    }
    endgameGoldAmount = amount;
    IncreaseGoldFromOutside(amount);
    ResetUseHint();
    ResetUseMagnet();
    showObject(victoryCanvas, true);

    if (Common::isBigLevel || !gm) return;
    int highest = PlayerData::HighestRoom();
    if (highest == gm->CurrentRoomID) {
        switch (highest) {
            case 1: PlayerData::SetHintNumber(PlayerData::HintNumber() + 1); break;
            case 2: PlayerData::SetMagnetNumber(PlayerData::MagnetNumber() + 1); break;
            case 6: PlayerData::SetTimeFreezeNumber(PlayerData::TimeFreezeNumber() + 1); break;
            default: break;
        }
        UpdateItemNumberTexts();
    }
    highest = std::min(std::max(highest, gm->CurrentRoomID + 1), static_cast<int>(gm->Rooms().size()));
    PlayerData::SetHighestRoom(highest);
    gm->UnlockLevels(highest);
}

void UIController::HideGamePlayUI() {
    if (auto* skip = at(skipButtons, 0)) skip->gameObject().setActive(false);
    showObject(timeGO, false);
    showObject(hintButton, false);
    showObject(magnetButton, false);
    if (auto* canvas = at(gameplayCanvases, 1))
        if (auto* demo = canvas->findChild("Demo UI")) demo->setActive(false);
    if (auto* replay = at(replayButtons, 2)) replay->gameObject().setActive(true);
}

float UIController::GetPosYSettingBtn() const {
    if (auto* b = settingsButton.get()) return b->transform().localPosition().y;
    return 0;
}
