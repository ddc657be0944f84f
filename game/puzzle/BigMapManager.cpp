#include "game/puzzle/BigMapManager.h"

#include "engine/core/Math.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/Room.h"
#include "game/state/PlayerData.h"

SR_REGISTER(BigMapManager, engine::Component, "BigMapManager") {
    t.field("imgFills", &BigMapManager::imgFills)
        .field("bigMapButtons", &BigMapManager::bigMapButtons)
        .method("SetupBigMap", &BigMapManager::SetupBigMap);
}

namespace {

// Other singletons this file reaches.
void playGameBig(int i) {
    if (auto* gm = GameManager::Instance()) gm->PlayGameBig(i);
}

}  // namespace

void BigMapManager::awake() {
    TakeOverSingleton::awake();
    // A fill covers its room from the top down: full while five rooms are still to go.
    for (auto& f : imgFills)
        if (auto* fill = f.get()) {
            fill->type = engine::Image::Type::Filled;
            fill->fillMethod = engine::Image::FillMethod::Vertical;
            fill->fillOrigin = engine::Image::FillOrigin::End;
        }
}

void BigMapManager::SetupBigMap() {
    // Only the actions added by earlier openings go; the scene's own bindings stay.
    for (auto& b : bigMapButtons)
        if (auto* button = b.get()) button->onClick.removeAllListeners();
    const int highest = PlayerData::HighestRoom();
    for (std::size_t k = 0; k < bigMapButtons.size(); ++k) {
        // Worked out here rather than read back from the image, so a map
        // missing a progress image never opens that room early.
        const float kept = engine::clamp01((6.0f + 5.0f * static_cast<float>(k) - static_cast<float>(highest)) / 5.0f);
        if (k < imgFills.size())
            if (engine::Image* fill = imgFills[k].get()) fill->setFillAmount(kept);
        if (kept != 0) break;  // big room k + 1 is the first one still locked
        if (auto* button = bigMapButtons[k].get()) PlayBigMap(*button, static_cast<int>(k) + 1);
    }
}

void BigMapManager::PlayBigMap(engine::Button& button, int i) {
    button.onClick.addListener(&button, [i] { playGameBig(i); });
}
