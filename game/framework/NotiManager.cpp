#include "game/framework/NotiManager.h"

#include <string>

#include "engine/core/TypeBuilder.h"
#include "game/ads/AdManager.h"

namespace KORM {

SR_REGISTER(NotiManager, engine::Component, "KORM.NotiManager") { t.field("_panelNoti", &NotiManager::_panelNoti); }

namespace {
// Other singletons this file reaches.
AdManager* adManager() { return AdManager::Instance(); }
}  // namespace

void NotiManager::awake() {
    instant.reset(this);
    Context.reset(getComponentInChildren<engine::Text>(true));

    // Keep the console clear of a bottom banner; decided once, here.
    if (AdManager* ads = adManager()) {
        if (ads->isAdBanner && toString(ads->BannerPosition()).starts_with("Bottom") && _panelNoti) {
            engine::Vec2 inset = _panelNoti->offsetMin();
            _panelNoti->setOffsetMin({inset.x, 320.0f});
        }
    }
}

void NotiManager::Log(std::string_view text) {
    // With no text child found in awake, lines are dropped.
    if (!Context) return;
    std::string all = Context->text();
    all += '\n';
    all += text;
    Context->setText(std::move(all));
}

}  // namespace KORM
