// The screen controller's ad break: "3", "2", "1" with the game held, then
// an interstitial, then a closing screen and 3 gold.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/ads/AdManager.h"
#include "game/screens/UIController.h"
#include "game/screens/UIControllerHelpers.h"
#include "game/state/PlayerData.h"
#include "game/state/Saturating.h"

using namespace uicontroller;

namespace {
// Other singletons this file reaches. The ad controller is searched for when none is registered.
KORM::AdManager* adManager() { return KORM::AdManager::Instance(); }
}  // namespace

void UIController::ShowInterstitialAdBreakCanvas() {
    show(InterstitialAdBreakCanvas, true);
    startRoutine(OnDelayHideInterstitialAdBreakCanvas());
}

engine::Routine UIController::OnDelayHideInterstitialAdBreakCanvas() {
    isAdBreak = true;
    interstitialAdBreakCounter = 3;
    auto* label = interstitialAdBreakCounterText.get();
    if (label) label->setText("3");
    engine::Time::setTimeScale(0);
    for (int loop = 3; loop > 0; --loop) {
        if (label) {
            // The pulse runs on real time: the game stands still meanwhile.
            engine::Ref<engine::Transform> t(&label->transform());
            engine::tween::scale(*t, 1.1f, 0.3f)
                .setEase(engine::Ease::OutBack)
                .setIgnoreTimeScale()
                .onComplete([t] {
                    if (auto* p = t.get()) engine::tween::scale(*p, 1.0f, 0.2f).setIgnoreTimeScale();
                });
        }
        co_await engine::wait::realtime(1);
        --interstitialAdBreakCounter;
        if ((label = interstitialAdBreakCounterText.get())) label->setText(std::to_string(interstitialAdBreakCounter));
    }
    engine::Time::setTimeScale(1);
    show(InterstitialAdBreakCanvas, false);
    ShowInterstitial();
    // A mediation interstitial, when one went up, closes first; a refused
    // request or a direct-network one passes at once.
    auto interstitialGone = [] {
        auto* mediation = adManager();
        return !mediation || !mediation->isShowingInter;
    };
    co_await engine::wait::until(interstitialGone);
    show(adBreakDoneCanvas, true);
    co_await engine::wait::seconds(1.5f);
    PlayerData::SetGold(Utilities::saturatingAdd<int64_t>(PlayerData::Gold(), 3));
    if (!OnGoldChange.empty()) OnGoldChange.invoke();
    show(adBreakDoneCanvas, false);
    isAdBreak = false;
}
