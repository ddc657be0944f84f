/*
 * Opens and closes the promoted games' popup and fills it with cards. Opening shrinks the window
 * to nothing, shows the panel, builds the cards if that has not been done yet, and then scales the
 * window up. The close button has no listener during that time; the tween's completion adds it.
 * The cards come from the JSON text kept in Common, and isGen carries over from one opening to the
 * next that they exist.
 */
#include "game/screens/MoreGamesPopupScript.h"

#include <fmt/format.h>

#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/json/Record.h"
#include "engine/scene/SceneLoader.h"
#include "engine/tween/Tweens.h"
#include "game/ads/Advertisements.h"
#include "game/framework/Debug.h"
#include "game/screens/AudioManager.h"
#include "game/screens/MoreGamesCard.h"
#include "game/state/Common.h"

SR_REGISTER(MoreGamesPopupScript, engine::Component, "MoreGamesPopupScript") {
    t.field("card", &MoreGamesPopupScript::card)
        .field("panel", &MoreGamesPopupScript::panel)
        .field("btClose", &MoreGamesPopupScript::btClose)
        .field("moreGameParent", &MoreGamesPopupScript::moreGameParent)
        .field("isGen", &MoreGamesPopupScript::isGen)
        .method("OpenMoreGames", &MoreGamesPopupScript::OpenMoreGames)
        .method("CloseMoreGames", &MoreGamesPopupScript::CloseMoreGames);
}

namespace {
// Other singletons this file reaches.
void softClick() {
    if (auto* audio = AudioManager::Instance()) audio->SoftClick();
}
}  // namespace

void MoreGamesPopupScript::OpenMoreGames() {
    softClick();
    if (!panel) return;
    // The close listener comes back when the window has opened, so one click always closes once.
    if (btClose) btClose->onClick.removeAllListeners();
    engine::GameObject* window = panel->child(0);
    if (window) window->transform().setLocalScale({0, 0, 0});
    panel->setActive(true);

    // Until moreGamesInit is set the window opens without cards, and a later opening tries again.
    if (!isGen && Advertisements::moreGamesInit && card && moreGameParent) {
        try {
            const MoreGameList list = parseMoreGames(Utilities::Common::more_games_json);
            for (std::size_t i = 0; i < list.moreGameList.size(); ++i) {
                engine::GameObject* copy = engine::scene::instantiate(*card, moreGameParent.get());
                if (!copy) break;
                copy->setName(fmt::format("Card {}", i + 1));
                copy->setActive(true);
                // The loop index is also the place in the icon list: entry 0 is named "Card 1" and
                // waits for icon 0. The name is set first because InitCard logs it.
                if (auto* c = copy->getComponent<MoreGamesCard>()) c->InitCard(static_cast<int>(i), list.moreGameList[i]);
            }
            // Not reached when parsing throws. That happens before a card is made, so the next
            // opening can read the text again without doubling cards.
            isGen = true;
        } catch (const std::exception& ex) {
            // A list that cannot be read shows no cards.
            Debug::LogWarning(std::string("[MoreGames] the promoted games cannot be read: ") + ex.what());
        }
    }

    if (!window) return;
    // Opening again in mid-tween replaces the running tween, so that two do not drive the same
    // scale.
    opening_.kill();
    // The completion runs half a second later, so it holds a Ref and tests it instead of relying
    // on this component still being there.
    engine::Ref<MoreGamesPopupScript> self(this);
    opening_ = engine::tween::scale(window->transform(), 1.0f, kOpenSeconds)
                   .setEase(engine::Ease::OutBack)
                   .onComplete([self] {
                       if (!self || !self->btClose) return;
                       MoreGamesPopupScript* popup = self.get();
                       popup->btClose->onClick.addListener(popup, [popup] { popup->CloseMoreGames(); });
                   });
}

void MoreGamesPopupScript::CloseMoreGames() {
    softClick();
    if (panel) panel->setActive(false);
}

MoreGameList MoreGamesPopupScript::Data() const {
    MoreGameList sample;
    sample.moreGameList.emplace_back("https://games.example.invalid/icons/harrowgale.png", "Harrowgale", "",
                                     "https://games.example.invalid/");
    Debug::Log(engine::toJson(sample));
    return sample;
}
