#pragma once
// The MyWorld catalogue's entries, one component per button: a room picture
// or background (StaticItemOption), a decoration that can be placed
// (ItemOption) and an item group won on the calendar's seventh day
// (ItemGroupOption); and a placed decoration (PlaceableItem) with the drag
// that moves it inside the room.
//
// An entry's tab and position come from its identifier (prefix + position),
// not from where it sits in the manager's lists.
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventInterfaces.h"
#include "game/state/Enums.h"

namespace engine {
class Button;
class GameObject;
class Image;
}  // namespace engine

// A room picture or a background.
class StaticItemOption : public engine::Component {
    SR_COMPONENT(StaticItemOption)
public:
    std::string itemID;
    engine::Ref<engine::Button> itemButton;  // chooses it (bound in the scene)
    UnlockType unlockType = UnlockType::Gold;
    bool isUnlocked = false;
    int price = 0;
    engine::Ref<engine::GameObject> purchaseButton;  // shown while locked

    int Price() const { return price; }
    void SetPrice(int p) { price = p; }
    void SetIsUnlocked(bool on);
    // 0 room, 1 background, 2 big, 3 mascot, 4 hanging; -1 none.
    int GetItemType() const;
    // The position after the prefix; -1 when the identifier has none.
    int GetItemOrder() const;
};

// A decoration that can be placed in the room.
class ItemOption : public engine::Component {
    SR_COMPONENT(ItemOption)
public:
    std::string itemID;
    engine::Sprite itemSprite;
    engine::Ref<engine::Button> itemButton;  // places one more decoration
    UnlockType unlockType = UnlockType::Gold;
    bool isUnlocked = false;
    int price = 0;
    engine::Ref<engine::GameObject> purchaseButton;  // shown while locked; bound to PurchaseItem

    void SetIsUnlocked(bool on);
    int GetItemType() const;
    int GetItemOrder() const;
    // Places the decoration in the room (only when unlocked).
    void CreateItem();
    // By gold, or by a rewarded ad whose reward comes back as Unlock.
    void PurchaseItem();
    void Unlock();

    void awake() override;
};

// An item group, won on the login calendar's seventh day.
class ItemGroupOption : public engine::Component {
    SR_COMPONENT(ItemGroupOption)
public:
    std::string groupID;
    bool isUnlocked = false;
    engine::Ref<engine::GameObject> lockGO;  // shown while locked

    void SetIsUnlocked(bool on);
    // 5 when the identifier names a group, else -1.
    int GetItemType() const;
    int GetItemOrder() const;
};

// A decoration placed in the MyWorld room.
class PlaceableItem : public engine::Component {
    SR_COMPONENT(PlaceableItem)
public:
    std::string itemID;
    engine::Ref<engine::Image> itemImage;

    const std::string& ItemID() const { return itemID; }
    void SetItemID(std::string id) { itemID = std::move(id); }
    engine::Image* ItemImage() const;

    void DestroyItem();
    void IntersAd();
    void OnTop();
};

// Moves a placed decoration with the finger, its centre kept inside its
// parent's rectangle (the room area).
class PlaceableItemDrag : public engine::Component, public engine::IBeginDragHandler, public engine::IDragHandler {
    SR_COMPONENT(PlaceableItemDrag)
public:
    void onBeginDrag(engine::PointerEventData& e) override;
    void onDrag(engine::PointerEventData& e) override;

private:
    engine::Vec2 pointerInParent(engine::Vec2 screenPx) const;
    engine::Vec2 grabOffset_;  // the pointer's offset from the decoration's position
};
