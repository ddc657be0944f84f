#include "game/screens/PlayNextRoom.h"

#include <algorithm>
#include <string>

#include "engine/core/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "game/puzzle/Room.h"
#include "game/puzzle/GameManager.h"
#include "game/state/PlayerData.h"

SR_REGISTER(PlayNextRoom, engine::Component, "PlayNextRoom") {
    t.field("levelNumber", &PlayNextRoom::levelNumber).method("Play", &PlayNextRoom::Play);
}

namespace {
// Other singletons this file reaches.
GameManager* gameManager() { return GameManager::Instance(); }
}  // namespace

int PlayNextRoom::NextRoom() const {
    int room = std::max(1, PlayerData::HighestRoom());
    if (auto* gm = gameManager(); gm && !gm->Rooms().empty())
        room = std::min(room, static_cast<int>(gm->Rooms().size()));
    return room;
}

void PlayNextRoom::Play() {
    if (auto* gm = gameManager()) gm->PlayGame(NextRoom());
}

// The room number changes only while a level is played, with the menu and
// its label hidden: read the stored progress when the label comes into view,
// not in every frame (each read is a store query).
void PlayNextRoom::update() {
    auto* label = levelNumber.get();
    const bool visible = label && label->gameObject().activeInHierarchy();
    const bool cameIntoView = visible && !labelVisible_;
    labelVisible_ = visible;
    if (!cameIntoView) return;
    const int room = NextRoom();
    if (room == shown_) return;
    shown_ = room;
    label->setText(std::to_string(room));
}
