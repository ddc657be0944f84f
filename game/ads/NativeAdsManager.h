#pragma once
// The native-ad placements of the play scene: which placeholders take part
// (remote switches and the shape of the safe area) and their hand-over, one
// every 5 seconds of game time, to the ad controller, which loads the native
// ads and fills the placeholders oldest with oldest.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/framework/Singleton.h"

namespace engine {
class GameObject;
}

class NativeAdsManager : public KORM::NewestSingleton<NativeAdsManager> {
    SR_COMPONENT(NativeAdsManager)
public:
    // Scene data.
    std::vector<engine::Ref<engine::GameObject>> nativeAdsHomeList;  // main-menu placeholders, in order
    std::vector<engine::Ref<engine::GameObject>> nativeAdsShopList;  // the shop group, in order
    engine::Ref<engine::GameObject> nativeAdsGameTop;                // in-level, top of the play screen
    engine::Ref<engine::GameObject> nativeAdsGameBottom;             // in-level, bottom of the play screen
    // The placeholders taking part, in filling order (rebuilt by the placement routine).
    std::vector<engine::Ref<engine::GameObject>> nativeAdsGOList;

    // A level starts: the in-level placeholders follow the switches and the kind of room.
    void NativeLevel();
    // Shows or hides both in-level placeholders.
    void SetUpNativeAdsWhenCompleteRoom(bool show);
    // The placement routine, started at the manager's first frame.
    engine::Routine RequestNativeAds();
    void RequestAndShowNativeAds(int pos);
    void RequestAndShowNativeAds(engine::GameObject* go);
    // Native requests have ended: filled placeholders stay, empty ones are hidden.
    void StopNative();

    void start() override;

private:
    void hideAllPlaceholders();
    void clearLevelPlaceholders();

    bool nativeLevel = true;
    bool nativeLevelTop = true;
    bool nativeLevelBot = true;

    friend struct NativeAdsManagerFields;
};
