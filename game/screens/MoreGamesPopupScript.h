#pragma once
// The more-games popup: one card per promoted game (icon, title, text and
// an install button), built once from the remote list after every icon has
// arrived. It opens with a scale tween of its window (the panel's first
// child); the close button answers only once that has finished.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "game/screens/MoreGame.h"

class MoreGamesPopupScript : public engine::Component {
    SR_COMPONENT(MoreGamesPopupScript)
public:
    static constexpr float kOpenSeconds = 0.5f;

    // Scene data.
    engine::Ref<engine::GameObject> card;            // the card template
    engine::Ref<engine::GameObject> panel;           // the popup; its first child animates
    engine::Ref<engine::Button> btClose;
    engine::Ref<engine::GameObject> moreGameParent;  // where the cards go
    bool isGen = false;                              // the cards are built

    // Bound to a scene control.
    void OpenMoreGames();
    void CloseMoreGames();
    // A one-entry sample list (logged as JSON); nothing calls it.
    MoreGameList Data() const;

private:
    engine::TweenHandle opening_;
};
