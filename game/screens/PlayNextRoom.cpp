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

int PlayNextRoom::NextRoom() const {
    int room = std::max(1, PlayerData::HighestRoom());
    if (auto* gm = GameManager::Instance(); gm && !gm->Rooms().empty())
        room = std::min(room, static_cast<int>(gm->Rooms().size()));
    return room;
}

void PlayNextRoom::Play() {
    if (auto* gm = GameManager::Instance()) gm->PlayGame(NextRoom());
}

void PlayNextRoom::update() {
    const int room = NextRoom();
    if (room == shown_) return;
    shown_ = room;
    if (auto* label = levelNumber.get()) label->setText(std::to_string(room));
}
