/*
 * Switches the parts of one room-list entry to match the room's state. The lock state, the done
 * tick and the super-hard mark are set independently, so the caller combines them. The picture is
 * chosen by roomID from the UI controller's sprites, so the identifier must be set before
 * SetRoomImage is called.
 */
#include "game/puzzle/RoomButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/UIController.h"
#include "game/state/ColorDefine.h"

SR_REGISTER(RoomButton, engine::Component, "RoomButton") {
    t.field("roomID", &RoomButton::roomID)
        .field("roomName", &RoomButton::roomName)
        .field("roomButtonImages", &RoomButton::roomButtonImages)
        .field("unlockedHolder", &RoomButton::unlockedHolder)
        .field("lockedHolder", &RoomButton::lockedHolder)
        .field("doneTick", &RoomButton::doneTick)
        .field("roomButton", &RoomButton::roomButton)
        .field("superHard", &RoomButton::superHard)
        .method("SetRoomLocked", &RoomButton::SetRoomLocked)
        .method("SetRoomUnlocked", &RoomButton::SetRoomUnlocked)
        .method("SetRoomDone", &RoomButton::SetRoomDone)
        .method("SetRoomUndone", &RoomButton::SetRoomUndone)
        .method("SetSuperHard", &RoomButton::SetSuperHard)
        .method("SetRoomName", &RoomButton::SetRoomName)
        .method("SetRoomImage", &RoomButton::SetRoomImage);
}

namespace {
// Other singletons this file reaches.
UIController* uiController() { return UIController::Existing(); }

// A part the scene leaves unbound is skipped.
void show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (auto* g = go.get()) g->setActive(on);
}
}  // namespace

engine::Button* RoomButton::RoomBTN() const { return roomButton.get(); }
void RoomButton::SetRoomBTN(engine::Button* b) { roomButton.reset(b); }

void RoomButton::SetRoomLocked() {
    show(unlockedHolder, false);
    show(lockedHolder, true);
    // The button is switched along with the holders, so a locked entry cannot be pressed;
    // SetRoomUnlocked reverses all three.
    if (auto* b = roomButton.get()) b->setInteractable(false);
}

void RoomButton::SetRoomUnlocked() {
    show(unlockedHolder, true);
    show(lockedHolder, false);
    if (auto* b = roomButton.get()) b->setInteractable(true);
}

void RoomButton::SetRoomDone() { show(doneTick, true); }
void RoomButton::SetRoomUndone() { show(doneTick, false); }
// Only turns the mark on; no method here hides it again.
void RoomButton::SetSuperHard() { show(superHard, true); }

void RoomButton::SetRoomName(std::string name) {
    if (auto* text = roomName.get()) text->setText(std::move(name));
}

void RoomButton::SetRoomImage() {
    auto* ui = uiController();
    if (!ui) return;
    const auto& sprites = ui->RoomButtonSprites();
    // Room 1 uses sprite 0. With three sprites, room 4 gives index 3 and returns, leaving the
    // images as they were, as does an identifier of 0.
    const int index = roomID - 1;
    if (index < 0 || index >= static_cast<int>(sprites.size())) return;
    for (auto& ref : roomButtonImages) {
        if (auto* image = ref.get()) {
            image->setSprite(sprites[index]);
            // Follows setSprite because the native size comes from the sprite just assigned.
            image->setNativeSize();
        }
    }
    // The first image is tinted white and the second gray; further images keep their colour.
    if (roomButtonImages.size() > 0 && roomButtonImages[0]) roomButtonImages[0]->setColor(ColorDefine::White);
    if (roomButtonImages.size() > 1 && roomButtonImages[1]) roomButtonImages[1]->setColor(ColorDefine::Gray);
}
