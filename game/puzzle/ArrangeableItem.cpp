/*
 * Drives one sticker from a room's tray to its own box. Pointer down lifts it into the room's drag
 * layer, update keeps it under the pointer, and the trigger callbacks keep isTriggered true while
 * it touches the box at index itemID. Pointer up either places it or returns it through ResetItem.
 * Placement sets isFit at once, which shuts out further dragging, and finishes in endOfPlacement
 * when the tween completes. FillItemInCompleteRoom brings a sticker to rest in its box without any
 * dragging.
 */
#include "game/puzzle/ArrangeableItem.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Haptics.h"
#include "engine/ui/Image.h"
#include "engine/ui/SkeletonGraphic.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/Room.h"
#include "game/puzzle/RoomDragScript.h"
#include "game/screens/AudioManager.h"
#include "game/screens/SettingsManager.h"
#include "game/screens/UIController.h"
#include "game/state/ColorDefine.h"
#include "game/state/ContentSorter.h"
#include "game/state/ObjectsTag.h"

SR_REGISTER(ArrangeableItem, engine::Component, "ArrangeableItem") {
    t.field("itemRect", &ArrangeableItem::itemRect)
        .field("itemID", &ArrangeableItem::itemID)
        .field("room", &ArrangeableItem::room)
        .field("image", &ArrangeableItem::image)
        .field("scaleCoef", &ArrangeableItem::scaleCoef)
        .method("ResetItem", &ArrangeableItem::ResetItem)
        .method("PlacedItem", &ArrangeableItem::PlacedItem)
        .method("FillItemInCompleteRoom", &ArrangeableItem::FillItemInCompleteRoom);
}

namespace {

// Other singletons this file reaches.
bool adBreak() {
    auto* ui = UIController::Existing();
    return ui && ui->isAdBreak;
}

// A held sticker's silhouette shows in the first room until the first
// completion, and whenever the hint is on.
bool silhouetteRule() {
    auto* gm = GameManager::Instance();
    auto* ui = UIController::Existing();
    return (gm && gm->CurrentRoomID == 1 && gm->IsFirstTimeComplete()) || (ui && ui->IsUsedHint());
}

// Ticks only when a settings manager exists and its vibration state is 1.
void hapticTick() {
    auto* settings = SettingsManager::Existing();
    if (settings && settings->VibrationState() == 1) engine::Haptics::lightImpact();
}

AudioManager* audio() { return AudioManager::Existing(); }
UIController* uiController() { return UIController::Existing(); }

}  // namespace

void ArrangeableItem::SetRoom(Room* r) { room.reset(r); }

// The transform that all moves and scaling act on: itemRect when set, otherwise this object's own.
engine::Transform& ArrangeableItem::rect() const {
    if (auto* t = itemRect.get()) return *t;
    return transform();
}

void ArrangeableItem::tint(engine::Color c) {
    engine::Image* img = image.get();
    if (!img) return;
    for (auto* g : img->gameObject().getComponentsInChildren<engine::Image>()) g->setColor(c);
    // An animated sticker draws through its skeleton, which must darken with the picture.
    if (auto* skeleton = img->gameObject().getComponentInChildren<engine::SkeletonGraphic>()) skeleton->setColor(c);
}

// Checked apart from the boxPositions range, because the two lists are separate and may differ in
// length.
bool ArrangeableItem::openFlagIndex(const Room& r) const {
    return itemID >= 0 && itemID < static_cast<int>(r.positionsEnable.size());
}

void ArrangeableItem::settle() {
    engine::Image* img = image.get();
    // A placed sticker stops catching pointer rays, so it cannot block the ones beneath it.
    if (img) img->raycastTarget = false;
    // An animated sticker hands its look over to the skeleton once placed.
    if (auto* skeleton = img ? img->gameObject().getComponentInChildren<engine::SkeletonGraphic>() : nullptr) {
        // A fade to 0 over 0 seconds hides the flat picture, leaving the skeleton as the visible
        // one.
        engine::tween::fade(*img, 0, 0);
        skeleton->raycastTarget = false;
        skeleton->animationState().setAnimation(0, "animation", true);
    }
    // Brings the enlarged drag scale back to full size, whatever it was when the sticker was
    // released.
    engine::tween::scale(rect(), engine::Vec3::one(), 0.15f).setEase(engine::Ease::InBack);
}

// With centred anchors and pivot, anchoredPosition runs from the parent's centre to the sticker's
// centre; update and the placement tween both write that value.
void ArrangeableItem::ResetPivot() {
    engine::Transform& t = rect();
    t.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    t.setPivot({0.5f, 0.5f});
}

// --- pointer ------------------------------------------------------------------

void ArrangeableItem::onPointerDown(engine::PointerEventData&) {
    if (adBreak() || isFit) return;
    Room* r = room.get();
    if (!r) return;
    // Sound, tick and darkening belong to the first lift; a press on a sticker that is still
    // peeled skips them.
    if (!isPeeled) {
        if (auto* a = audio()) a->StickerPeel();
        hapticTick();
        tint(ColorDefine::Gray);
    }
    engine::Transform& t = rect();
    if (auto* layer = r->itemsDragParent.get()) t.setParent(layer, true);
    ResetPivot();
    t.resetRotation();

    // Read after the move to the drag layer, since changing parent while keeping the world
    // placement can alter the local scale.
    const engine::Vec3 s = t.localScale();
    RoomDragScript* drag = r->dragScript.get();
    const float zoom = drag && drag->isZoom ? 1.5f : 1.0f;
    engine::Vec3 lifted;
    // Smaller stickers grow relatively more: 1.0 becomes 1.25 and 0.8 becomes 1.44. The 0.65f that
    // ResetItem falls back to takes the last branch, 0.65 + 0.8 = 1.45, or 2.175 when the room is
    // zoomed.
    if (s.x >= 1)
        lifted = s * 1.25f;
    else if (static_cast<double>(s.x) >= 0.65)  // a tray scale of 0.65f is just below 0.65
        lifted = s * 1.8f;
    else
        lifted = s + engine::Vec3::one() * 0.8f;
    t.setLocalScale(lifted * zoom);
    isPeeled = true;
    if (silhouetteRule()) r->DisplayItemBlackPosition(itemID);
}

void ArrangeableItem::onPointerUp(engine::PointerEventData&) {
    if (adBreak() || isFit) return;
    auto* ui = uiController();
    // With the magnet active, contact with the box is not needed: a peeled sticker is placed from
    // wherever it is released.
    if (ui && ui->IsMagnetActive()) {
        if (isPeeled)
            PlacedItem(true);
        else
            ResetItem();
    } else if (isTriggered) {
        PlacedItem(false);
    } else {
        // ResetItem does not touch the silhouette, so it is hidden here.
        if (Room* r = room.get()) r->HideItemBlackPosition(itemID);
        ResetItem();
    }
}

void ArrangeableItem::update() {
    if (!isPeeled || isFit) return;
    Room* r = room.get();
    if (!r) return;
    if (adBreak()) {
        isTriggered = false;
        ResetItem();
    }
    engine::Transform* layer = r->itemsDragParent.get();
    if (layer && layer->childCount() > 1) {
        // Two fingers holding two stickers: both go back to the tray.
        std::vector<ArrangeableItem*> held;
        // Collected first, because ResetItem moves a sticker out of the layer and would shift the
        // children during the loop.
        for (std::size_t i = 0; i < layer->childCount(); ++i)
            if (auto* item = layer->getChild(i)->gameObject().getComponent<ArrangeableItem>()) held.push_back(item);
        for (auto* item : held) item->ResetItem();
    }
    if (!layer) return;
    engine::Vec2 local;
    engine::RectTransformUtility::screenPointToLocalPointInRectangle(*layer, engine::Input::mousePosition(), local);
    // The kDragLift offset keeps the sticker vertically apart from the pointer instead of centred
    // on it.
    rect().setAnchoredPosition(local + engine::Vec2{0, kDragLift});
}

// --- target contact ------------------------------------------------------------

void ArrangeableItem::onTriggerEnter2D(engine::Collider2D& other) {
    if (adBreak() || !isPeeled || !other.gameObject().compareTag(ObjectsTag::ITEM_POSITION) || isTriggered) return;
    Room* r = room.get();
    if (!r || itemID < 0 || itemID >= static_cast<int>(r->boxPositions.size()) || !openFlagIndex(*r)) return;
    // Only the sticker's own box counts, and only while its slot is open; touching another
    // sticker's box changes nothing.
    if (r->boxPositions[itemID].get() != &other || !r->positionsEnable[itemID]) return;
    isTriggered = true;
    tint(ColorDefine::White);
    r->HideItemBlackPosition(itemID);
}

// Undoes the contact: the sticker darkens again and, where the rule allows, its silhouette
// returns, so a release from here no longer places it.
void ArrangeableItem::onTriggerExit2D(engine::Collider2D& other) {
    if (adBreak() || !isPeeled || !other.gameObject().compareTag(ObjectsTag::ITEM_POSITION)) return;
    Room* r = room.get();
    if (!r || itemID < 0 || itemID >= static_cast<int>(r->boxPositions.size())) return;
    if (r->boxPositions[itemID].get() != &other) return;
    isTriggered = false;
    tint(ColorDefine::Gray);
    if (silhouetteRule()) r->DisplayItemBlackPosition(itemID);
}

// --- outcomes ----------------------------------------------------------------------

void ArrangeableItem::ResetItem() {
    if (auto* a = audio()) a->Click();
    // Stops update from following the pointer; the next press counts as a fresh peel.
    isPeeled = false;
    tint(ColorDefine::White);
    Room* r = room.get();
    engine::Transform& t = rect();
    if (r)
        if (auto* content = r->scrollViewContentRT.get()) t.setParent(content, true);
    t.resetRotation();
    const float c = scaleCoef > 0 ? scaleCoef : 0.65f;
    t.setLocalScale({c, c, c});
    // Sorted last, once the sticker is back among the tray's children with its tray scale.
    if (r)
        if (auto* sorter = r->contentSorter.get()) sorter->SortItems();
}

// Without a valid box for itemID it returns before changing anything. Otherwise the sticker is
// marked as fitted and reported to the room immediately, while the slot, sound and effects wait
// for the tween to end.
void ArrangeableItem::PlacedItem(bool isUsedMagnet) {
    Room* r = room.get();
    if (!r || itemID < 0 || itemID >= static_cast<int>(r->boxPositions.size()) || !r->boxPositions[itemID]) return;
    auto* ui = uiController();
    float duration = 0.15f;
    if (isUsedMagnet) {
        // The magnet may place a sticker that never touched its box, so the state and colour that
        // contact would have given are set here.
        isTriggered = true;
        tint(ColorDefine::White);
        duration = 0.25f;
    }
    target.reset(&r->boxPositions[itemID]->transform());
    // Set before the tween starts, so update and the pointer handlers leave the sticker alone
    // during the 0.15 or 0.25 seconds of movement.
    isFit = true;
    if (isUsedMagnet && ui) ui->CheckUsedMagnet();

    // The callback holds a Ref and checks it, as the sticker may be destroyed before the tween
    // ends.
    engine::Ref<ArrangeableItem> self(this);
    engine::tween::anchorPos(rect(), target->anchoredPosition(), duration)
        .setEase(engine::Ease::InQuad)
        .onComplete([self] {
            if (auto* item = self.get()) item->endOfPlacement();
        });
    arrangeableComplete = true;
    r->AddCompleteArrangableItem(itemID);
    if (auto* placed = r->stickedItemsParent.get()) rect().setParent(placed, true);
    if (ui && ui->IsUsedHint() && ui->HintCounter() > 0) ui->CheckUsedHint();
}

void ArrangeableItem::endOfPlacement() {
    Room* r = room.get();
    if (!r) return;
    // The slot is closed before OnFit runs the room's checks.
    if (openFlagIndex(*r)) r->positionsEnable[itemID] = false;
    OnFit();
    r->HideItemBlackPosition(itemID);
    // The effect appears 50 units above the box's anchored position.
    if (auto* t = target.get()) r->SetPlacedVFX(engine::Vec3(t->anchoredPosition() + engine::Vec2{0, 50}));
    hapticTick();
}

void ArrangeableItem::OnFit() {
    if (auto* a = audio()) a->StickerCorrect();
    settle();
    if (Room* r = room.get()) {
        r->CheckAllItemsFit();
        r->CheckOrderOfItemsByName();
    }
}

// Unlike PlacedItem, this neither reports the sticker to the room nor runs its completion checks,
// and it plays no effect or haptic tick. It still closes the slot and hides the silhouette when
// the tween ends.
void ArrangeableItem::FillItemInCompleteRoom() {
    Room* r = room.get();
    if (!r || itemID < 0 || itemID >= static_cast<int>(r->boxPositions.size()) || !r->boxPositions[itemID]) return;
    isTriggered = true;
    tint(ColorDefine::White);
    target.reset(&r->boxPositions[itemID]->transform());
    isFit = true;
    // Only x and y are taken from the box; z is forced to 0.
    const engine::Vec3 to = target->localPosition();
    engine::Ref<ArrangeableItem> self(this);
    engine::tween::moveLocal(rect(), {to.x, to.y, 0}, 0.25f)
        .setEase(engine::Ease::InQuad)
        .onComplete([self] {
            ArrangeableItem* item = self.get();
            if (!item) return;
            Room* room = item->room.get();
            if (!room) return;
            if (item->openFlagIndex(*room)) room->positionsEnable[item->itemID] = false;
            item->settle();  // as a placement, without its sound
            room->HideItemBlackPosition(item->itemID);
        });
    if (auto* placed = r->stickedItemsParent.get()) rect().setParent(placed, true);
}
