#pragma once
// One level: a picture in a room holder, a target, a silhouette and a
// sticker per item, a scrolling tray, a layer for placed stickers and one for
// held stickers. Owns the per-item tables the stickers consult, records
// placements, decides completion and plays the completion slide.
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"

namespace engine {
class Collider2D;
class GameObject;
class Image;
class Transform;
}  // namespace engine

class ArrangeableItem;
class ContentSorter;
class PlacedEffect;
class RoomDragScript;

class Room : public engine::Component {
    SR_COMPONENT(Room)
public:
    std::string roomName;
    // Item i is described by entry i of the four tables below.
    std::vector<engine::Ref<engine::Collider2D>> boxPositions;
    std::vector<bool> positionsEnable;  // true while target i is open
    std::vector<engine::Ref<ArrangeableItem>> arrangeableItems;
    std::vector<engine::Ref<engine::GameObject>> itemBlackPositions;
    engine::Ref<engine::Transform> placedVFX_RT;
    engine::Ref<PlacedEffect> placedVFX;
    engine::Ref<engine::Transform> stickedItemsParent;
    engine::Ref<engine::Transform> scrollViewContentRT;
    engine::Ref<ContentSorter> contentSorter;
    engine::Ref<engine::Image> bannerImage;
    engine::Ref<engine::Transform> roomHolder;
    std::vector<engine::Ref<engine::GameObject>> endgameContents;
    engine::Sprite demoSprite;
    engine::Sprite bgSprite;
    std::vector<engine::Ref<ArrangeableItem>> arrangeableComplete;  // in placement order
    engine::Ref<RoomDragScript> dragScript;
    engine::Ref<engine::Transform> itemsDragParent;

    bool IsCompleted() const { return isCompleted; }
    void SetIsCompleted(bool on) { isCompleted = on; }

    void HideItemBlackPosition(int id);
    void DisplayItemBlackPosition(int id);
    void AddCompleteArrangableItem(int itemID);
    void CheckAllItemsFit();
    void CheckOrderOfItemsByName();
    void SetPlacedVFX(engine::Vec3 position);
    void OnComplete();
    engine::Routine OnDelayComplete();
    // Shows a room below the highest one reached as finished.
    void SetupCompleteRoom();
    engine::Task<> DelayFillItemCompleteNormalRoom();

    void SetAllPositionsEnable();
    void EnableAllItemBlackPositions();
    void DisableAllItemBlackPositions();

    void onEnable() override;
    void update() override;

private:
    bool isCompleted = false;
    std::vector<engine::Transform*> children;  // scratch list for ordering placed stickers
};
