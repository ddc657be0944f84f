// Tells the harness's `place` step where a sticker belongs: the open target
// of its own item id in its room.
#include "engine/core/GameObject.h"
#include "engine/harness/ObjectLookup.h"
#include "engine/physics/Collider2D.h"
#include "game/puzzle/ArrangeableItem.h"
#include "game/puzzle/Room.h"

namespace {

const engine::GameObject* stickerTarget(const engine::GameObject& go) {
    const auto* item = go.getComponent<ArrangeableItem>();
    const Room* room = item ? item->GetRoom() : nullptr;
    if (!room) return nullptr;
    const int id = item->ItemID();
    if (id < 0 || id >= static_cast<int>(room->boxPositions.size())) return nullptr;
    const engine::Collider2D* box = room->boxPositions[id].get();
    return box ? &box->gameObject() : nullptr;
}

[[maybe_unused]] const bool registered = (engine::addPlaceTargetReader(stickerTarget), true);

}  // namespace
