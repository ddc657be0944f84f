#pragma once
// Filled by the advertising issue (native placements): for now requests are logged only.
#include "game/framework/Singleton.h"

class NativeAdsManager : public KORM::NewestSingleton<NativeAdsManager> {
    SR_COMPONENT(NativeAdsManager)
public:
    void NativeLevel();
    // Shows or hides both in-level placements.
    void SetUpNativeAdsWhenCompleteRoom(bool show);
};
