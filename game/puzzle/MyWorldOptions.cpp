/*
 * Implements the catalogue's options and the decorations placed from them, along with the parsing
 * that ties an identifier to a catalogue entry. An option holds its own unlocked flag and button
 * state; lasting changes go through MyWorldManager, which owns the catalogue. A decoration option
 * builds a copy of the manager's template under the room, and that copy can then be dragged,
 * raised or removed. Gold purchases store price and unlock in one batch, while ad purchases leave
 * the option with the manager until the reward comes.
 */
#include "game/puzzle/MyWorldOptions.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ads/Advertisements.h"
#include "game/framework/Debug.h"
#include "game/puzzle/Room.h"  // GameManager.h needs it complete
#include "game/puzzle/GameManager.h"
#include "game/puzzle/MyWorldManager.h"
#include "game/screens/AudioManager.h"
#include "game/screens/UIController.h"

SR_REGISTER(StaticItemOption, engine::Component, "StaticItemOption") {
    t.field("itemID", &StaticItemOption::itemID)
        .field("itemButton", &StaticItemOption::itemButton)
        .field("unlockType", &StaticItemOption::unlockType)
        .field("isUnlocked", &StaticItemOption::isUnlocked)
        .field("price", &StaticItemOption::price)
        .field("purchaseButton", &StaticItemOption::purchaseButton)
        .method("SetIsUnlocked", &StaticItemOption::SetIsUnlocked);
}

SR_REGISTER(ItemOption, engine::Component, "ItemOption") {
    t.field("itemID", &ItemOption::itemID)
        .field("itemSprite", &ItemOption::itemSprite)
        .field("itemButton", &ItemOption::itemButton)
        .field("unlockType", &ItemOption::unlockType)
        .field("isUnlocked", &ItemOption::isUnlocked)
        .field("price", &ItemOption::price)
        .field("purchaseButton", &ItemOption::purchaseButton)
        .method("CreateItem", &ItemOption::CreateItem)
        .method("PurchaseItem", &ItemOption::PurchaseItem)
        .method("Unlock", &ItemOption::Unlock);
}

SR_REGISTER(ItemGroupOption, engine::Component, "ItemGroupOption") {
    t.field("groupID", &ItemGroupOption::groupID)
        .field("isUnlocked", &ItemGroupOption::isUnlocked)
        .field("lockGO", &ItemGroupOption::lockGO);
}

SR_REGISTER(PlaceableItem, engine::Component, "PlaceableItem") {
    t.field("itemID", &PlaceableItem::itemID)
        .field("itemImage", &PlaceableItem::itemImage)
        .method("DestroyItem", &PlaceableItem::DestroyItem)
        .method("IntersAd", &PlaceableItem::IntersAd)
        .method("OnTop", &PlaceableItem::OnTop);
}

SR_REGISTER(PlaceableItemDrag, engine::Component, "PlaceableItemDrag") {}

namespace {
// Marks the coming reward as a decoration's; the manager's UnlockItem then finishes the purchase.
constexpr int kRewardUnlockItem = 9;

// Other singletons this file reaches.
AudioManager* audio() { return AudioManager::Existing(); }
MyWorldManager* myWorldManager() { return MyWorldManager::Existing(); }
UIController* uiController() { return UIController::Existing(); }
Advertisements* advertisements() { return Advertisements::Existing(); }
void checkShowInterstitialAdMyworld() {
    if (auto* gm = GameManager::Instance()) gm->CheckShowInterstitialAdMyworld();
}

void showObject(const engine::Ref<engine::GameObject>& go, bool on) {
    if (auto* o = go.get()) o->setActive(on);
}
void setInteractable(const engine::Ref<engine::Button>& b, bool on) {
    if (auto* button = b.get()) button->setInteractable(on);
}
}  // namespace

// --- identifiers -------------------------------------------------------------------

void ItemTab::ChangeItemState(int order, bool isUnlocked) {
    // Positions come from parsed identifiers, where -1 means none, so negatives are refused as
    // well as positions past the end.
    if (order < 0 || order >= static_cast<int>(Items.size())) return;
    Items[static_cast<std::size_t>(order)].IsUnlocked = isUnlocked;
}

int mw::itemTypeOf(const std::string& id) {
    // In this order: an identifier holding two of the words belongs to the first.
    static constexpr const char* kWords[] = {"room", "bg", "big", "mascot", "hang"};
    // The index returned is the tab number, so the words must stay in the order of the tab
    // constants. "mascot-2" gives 3, and "room-bg-1" gives 0.
    for (int i = 0; i < 5; ++i)
        if (id.find(kWords[i]) != std::string::npos) return i;
    return -1;
}

// Kept apart from itemTypeOf, which returns -1 for "group-0" because it holds none of that
// function's words.
int mw::groupTypeOf(const std::string& id) { return id.find("group") != std::string::npos ? kGroupTab : -1; }

int mw::itemOrderOf(const std::string& id) {
    const std::size_t dash = id.find('-');
    if (dash == std::string::npos) return -1;
    // A second dash ends the number: "big-3-x" yields the piece "3", and "room-12" runs to the end
    // and yields "12".
    const std::size_t end = id.find('-', dash + 1);
    const std::string piece = id.substr(dash + 1, end == std::string::npos ? std::string::npos : end - dash - 1);
    // Nine digits at most keep the value within int: 999999999 fits, while ten digits might not.
    // An empty piece, as in "room-", counts as no number.
    if (piece.empty() || piece.size() > 9) return -1;
    int value = 0;
    for (char c : piece) {
        if (c < '0' || c > '9') return -1;
        // For "12" the value goes from 0 to 1 and then to 12.
        value = value * 10 + (c - '0');
    }
    return value;
}

// --- StaticItemOption --------------------------------------------------------------

void StaticItemOption::SetIsUnlocked(bool on) {
    // Changes only this option: its button becomes usable as the purchase button disappears, or
    // the reverse. Storing the state is left to the caller.
    isUnlocked = on;
    setInteractable(itemButton, on);
    showObject(purchaseButton, !on);
}
int StaticItemOption::GetItemType() const { return mw::itemTypeOf(itemID); }
int StaticItemOption::GetItemOrder() const { return mw::itemOrderOf(itemID); }

// --- ItemOption ----------------------------------------------------------------------

void ItemOption::awake() {
    // The listener is registered with this component as its owner, and CreateItem tests the lock
    // itself.
    if (auto* b = itemButton.get()) b->onClick.addListener(this, [this] { CreateItem(); });
}

void ItemOption::SetIsUnlocked(bool on) {
    // Affects the flag and the two buttons only; PurchaseItem and Unlock update the catalogue
    // after calling it.
    isUnlocked = on;
    setInteractable(itemButton, on);
    showObject(purchaseButton, !on);
}
int ItemOption::GetItemType() const { return mw::itemTypeOf(itemID); }
int ItemOption::GetItemOrder() const { return mw::itemOrderOf(itemID); }

void ItemOption::CreateItem() {
    if (!isUnlocked) return;
    MyWorldManager* manager = myWorldManager();
    // No manager or no room object means there is nowhere to place a decoration, so the tap is
    // ignored.
    engine::GameObject* room = manager ? manager->RoomGO.get() : nullptr;
    if (!room) return;
    engine::GameObject* placed = engine::scene::instantiate(manager->PlaceableItemPrefab(), room);
    if (!placed) {
        Debug::LogError(fmt::format("MyWorld: the decoration template '{}' did not build",
                                    manager->PlaceableItemPrefab()));
        return;
    }
    auto* item = placed->getComponent<PlaceableItem>();
    // The copy carries its option's identifier, so it can be traced back to the option that made
    // it.
    if (item) item->SetItemID(itemID);
    placed->transform().setLocalScale({1.2f, 1.2f, 1.2f});
    if (engine::Image* image = item ? item->ItemImage() : nullptr) {
        // The sprite comes first because the native size is taken from it. A template without the
        // component or the image is still placed, just without this picture.
        image->setSprite(itemSprite);
        image->setNativeSize();
    }
}

void ItemOption::PurchaseItem() {
    switch (unlockType) {
        case UnlockType::Ad:
            // The manager must know the option before the ad is shown, since the reward call names
            // none.
            if (auto* manager = myWorldManager()) manager->itemOption.reset(this);
            Advertisements::TYPE_REWARD = kRewardUnlockItem;
            if (auto* ads = advertisements()) ads->ShowRewardedAd();
            return;
        case UnlockType::Gold: {
            UIController* ui = uiController();
            // A gold purchase needs the screen controller, both to test the balance and to take
            // the price; without it the purchase is refused with a click.
            if (!ui || !ui->CheckEnoughGold(price)) {
                if (auto* a = audio()) a->Click();
                return;
            }
            if (auto* a = audio()) a->Purchase();
            MyWorldManager* manager = myWorldManager();
            {
                // The price and the unlock land together.
                engine::PrefsBatch batch;
                ui->DecreaseGoldFromOutside(price);
                SetIsUnlocked(true);
                // isUnlocked was set to true just above, so the entry receives the same state as
                // the button. With no manager or no matching entry the catalogue is not written.
                if (manager && manager->SetEntryState(GetItemType(), GetItemOrder(), isUnlocked))
                    manager->WriteMyWorldItemsData();
            }
            // Placed after the batch's braces, so the gold and the unlock are flushed together.
            engine::prefs().flush();
            return;
        }
        case UnlockType::Free:
            return;
    }
}

void ItemOption::Unlock() {
    if (auto* a = audio()) a->Purchase();
    // The option opens even when the catalogue has no entry for it; only a matching entry leads to
    // a save, which flushes at once.
    SetIsUnlocked(true);
    if (auto* manager = myWorldManager())
        if (manager->SetEntryState(GetItemType(), GetItemOrder(), isUnlocked)) manager->SaveMyWorldItemsData();
}

// --- ItemGroupOption -------------------------------------------------------------------

void ItemGroupOption::SetIsUnlocked(bool on) {
    // A group has no purchase button, only a lock object that is visible while the group is
    // closed.
    isUnlocked = on;
    showObject(lockGO, !on);
}
int ItemGroupOption::GetItemType() const { return mw::groupTypeOf(groupID); }
int ItemGroupOption::GetItemOrder() const { return mw::itemOrderOf(groupID); }

// --- PlaceableItem ----------------------------------------------------------------------

engine::Image* PlaceableItem::ItemImage() const { return itemImage.get(); }

void PlaceableItem::DestroyItem() { engine::destroy(&gameObject()); }

// Lets a placed decoration's own event request the same interstitial check that a tab switch
// makes.
void PlaceableItem::IntersAd() { checkShowInterstitialAdMyworld(); }

void PlaceableItem::OnTop() { transform().setAsLastSibling(); }

// --- PlaceableItemDrag -------------------------------------------------------------------

engine::Vec2 PlaceableItemDrag::pointerInParent(engine::Vec2 screenPx) const {
    // Goes from screen to world through the main camera, then into the parent's space, the same
    // space as localPosition. Without a parent, world coordinates serve directly.
    const engine::Transform* parent = transform().parent();
    const engine::Vec3 world = engine::Camera::main().screenToWorldPoint(screenPx);
    return parent ? parent->worldToLocal(world) : engine::Vec2{world.x, world.y};
}

void PlaceableItemDrag::onBeginDrag(engine::PointerEventData& e) {
    const engine::Vec3 at = transform().localPosition();
    // Remembers where the decoration was grabbed so it does not jump to the pointer. At (10, 5)
    // with the pointer at (12, 9) the offset is (2, 4); a pointer at (20, 9) then puts it at (18,
    // 5).
    grabOffset_ = pointerInParent(e.position) - engine::Vec2{at.x, at.y};
    // The decoration being moved draws above the others.
    transform().setAsLastSibling();
}

void PlaceableItemDrag::onDrag(engine::PointerEventData& e) {
    const engine::Transform* parent = transform().parent();
    engine::Vec2 p = pointerInParent(e.position) - grabOffset_;
    // Limits the decoration's position, not its outline, to the parent's rectangle: with xMax 300,
    // an x of 340 becomes 300, and the picture may still reach past the edge. A parent that is not
    // a rectangle sets no limit.
    if (parent && parent->isRect()) {
        const engine::Rect r = parent->rect();
        p.x = std::clamp(p.x, r.xMin(), r.xMax());
        p.y = std::clamp(p.y, r.yMin(), r.yMax());
    }
    // z is carried over, so dragging never changes the depth.
    transform().setLocalPosition({p.x, p.y, transform().localPosition().z});
}
