/*
 * Runs one level from enabling to its end. Enabling prepares the picture drag, the layer for held
 * stickers and the target sizes; placements are then recorded and CheckAllItemsFit decides when
 * the room is done. OnComplete slides the room holder down and, through OnDelayComplete, hands
 * over to the UI controller. SetupCompleteRoom is a separate path for rooms already passed: it
 * slides the holder into view, then fills in the stickers and removes the playing controls. Both
 * slides end in callbacks that hold a Ref to the room, because it may be gone by then.
 */
#include "game/puzzle/Room.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/core/TypeBuilder.h"
#include "engine/harness/DevKeys.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "game/ads/Advertisements.h"
#include "game/ads/NativeAdsManager.h"
#include "game/framework/Debug.h"
#include "game/puzzle/ArrangeableItem.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/PlacedEffect.h"
#include "game/puzzle/RoomDragScript.h"
#include "game/screens/UIController.h"
#include "game/state/Common.h"
#include "game/state/ContentSorter.h"
#include "game/state/PlayerData.h"

using Utilities::Common;

// State built while the level runs, such as arrangeableComplete, dragScript and itemsDragParent,
// is not registered; onEnable and the placement calls fill it.
SR_REGISTER(Room, engine::Component, "Room") {
    t.field("roomName", &Room::roomName)
        .field("boxPositions", &Room::boxPositions)
        .field("arrangeableItems", &Room::arrangeableItems)
        .field("itemBlackPositions", &Room::itemBlackPositions)
        .field("placedVFX_RT", &Room::placedVFX_RT)
        .field("placedVFX", &Room::placedVFX)
        .field("stickedItemsParent", &Room::stickedItemsParent)
        .field("scrollViewContentRT", &Room::scrollViewContentRT)
        .field("contentSorter", &Room::contentSorter)
        .field("bannerImage", &Room::bannerImage)
        .field("roomHolder", &Room::roomHolder)
        .field("endgameContents", &Room::endgameContents)
        .field("demoSprite", &Room::demoSprite)
        .field("bgSprite", &Room::bgSprite)
        .method("OnComplete", &Room::OnComplete)
        .method("SetupCompleteRoom", &Room::SetupCompleteRoom)
        .method("SetAllPositionsEnable", &Room::SetAllPositionsEnable)
        .method("EnableAllItemBlackPositions", &Room::EnableAllItemBlackPositions)
        .method("DisableAllItemBlackPositions", &Room::DisableAllItemBlackPositions);
}

namespace {

// Other singletons this file reaches.
GameManager* gameManager() { return GameManager::Instance(); }
// Existing() may return null, so the callers below test the result and skip that step.
UIController* uiController() { return UIController::Existing(); }
NativeAdsManager* nativeAds() { return NativeAdsManager::Existing(); }
Advertisements* advertisements() { return Advertisements::Existing(); }

}  // namespace

void Room::onEnable() {
    children.clear();
    if (auto* banner = bannerImage.get()) banner->gameObject().setActive(false);
    engine::Transform* holder = roomHolder.get();
    if (holder) holder->setAsFirstSibling();

    // On a big level the picture is the first child of the holder's second child. Both child
    // counts are tested before the lookups, and without such a picture dragScript is not set here,
    // so the slides start from the holder's current position.
    if (Common::isBigLevel && holder && holder->childCount() > 1 && holder->getChild(1)->childCount() > 0) {
        engine::GameObject& picture = holder->getChild(1)->getChild(0)->gameObject();
        auto& drag = picture.addComponent<RoomDragScript>();
        dragScript.reset(&drag);
        drag.Init(*holder);
        if (auto* img = picture.getComponent<engine::Image>()) img->raycastTarget = true;
    }

    engine::GameObject& layer = engine::GameObject::create("dragParent", &gameObject());
    layer.setParent(&gameObject(), false);
    layer.transform().makeRect();
    itemsDragParent.reset(&layer.transform());

    if (!holder) return;
    // Dividing by the holder's scale cancels it out: at scale 0.5 the side becomes 50, which the
    // holder shrinks back to 25. Targets that are not box colliders keep their size.
    const float s = 25.0f / holder->localScale().x;
    Debug::Log(fmt::format("{}", s));
    for (auto& ref : boxPositions)
        if (auto* box = dynamic_cast<engine::BoxCollider2D*>(ref.get())) box->size = {s, s};
}

void Room::update() {
    // A developer shortcut: completes the room without any check.
    if (engine::devKeysEnabled() && engine::Input::getKeyDown(engine::Key::Space)) OnComplete();
}

// --- silhouettes ----------------------------------------------------------------

void Room::HideItemBlackPosition(int id) {
    // An identifier outside the table, or an entry whose object is gone, is ignored.
    if (id >= 0 && id < static_cast<int>(itemBlackPositions.size()))
        if (auto* go = itemBlackPositions[id].get()) go->setActive(false);
}

void Room::DisplayItemBlackPosition(int id) {
    if (id >= 0 && id < static_cast<int>(itemBlackPositions.size()))
        if (auto* go = itemBlackPositions[id].get()) go->setActive(true);
}

void Room::EnableAllItemBlackPositions() {
    for (std::size_t i = 0; i < itemBlackPositions.size(); ++i) DisplayItemBlackPosition(static_cast<int>(i));
}

void Room::DisableAllItemBlackPositions() {
    for (std::size_t i = 0; i < itemBlackPositions.size(); ++i) HideItemBlackPosition(static_cast<int>(i));
}

// Opens the entries already in the list; an empty list stays empty, as fill adds none.
void Room::SetAllPositionsEnable() { std::fill(positionsEnable.begin(), positionsEnable.end(), true); }

// --- placements and completion --------------------------------------------------

void Room::AddCompleteArrangableItem(int itemID) {
    // Appends without looking for duplicates, so an item reported twice is listed twice.
    if (itemID >= 0 && itemID < static_cast<int>(arrangeableItems.size()))
        arrangeableComplete.push_back(arrangeableItems[itemID]);
}

void Room::CheckAllItemsFit() {
    // A missing item counts as not fitted, while an empty item list counts as all fitted.
    const bool allFit = std::all_of(arrangeableItems.begin(), arrangeableItems.end(),
                                    [](const engine::Ref<ArrangeableItem>& item) { return item && item->IsFit(); });
    // An empty tray completes the room by itself, even when an item does not report a fit.
    const bool trayEmpty = contentSorter && contentSorter->gameObject().childCount() == 0;
    // The flag goes up before OnComplete runs, so a later check cannot start a second slide.
    if ((allFit || trayEmpty) && !isCompleted) {
        isCompleted = true;
        OnComplete();
    }
}

namespace {
// The platform's whole-number parse: optional sign, digits, nothing else, within 32 bits.
bool wholeNumber(const std::string& s, int& out) {
    std::string_view v = s;
    // from_chars accepts a leading minus but not a plus, so the plus is dropped first; a lone "+"
    // is then refused as empty.
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    if (v.empty()) return false;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    // For "12a" the parse succeeds with 12 but stops at the letter, so the end test refuses it.
    return ec == std::errc() && end == v.data() + v.size();
}

// Text order as a player reads it: letters compare without regard to case
// ("apple" before "Banana"), and only names equal but for case put the
// lower-case one first.
bool textBefore(const std::string& a, const std::string& b) {
    // tolower needs a value in unsigned char range; a plain negative char would be undefined
    // behaviour.
    auto fold = [](unsigned char c) { return static_cast<unsigned char>(std::tolower(c)); };
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = fold(static_cast<unsigned char>(a[i])), y = fold(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y;
    }
    // When one name begins with the other, the shorter comes first: "star" before "star2".
    if (a.size() != b.size()) return a.size() < b.size();
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return std::islower(static_cast<unsigned char>(a[i])) != 0;
    return false;
}
}  // namespace

// Two whole-number names compare by value, so "2" comes before "10"; any other pair compares as
// text. The stable sort keeps names that compare equal, such as "7" and "07", in their present
// order.
void Room::CheckOrderOfItemsByName() {
    engine::Transform* placed = stickedItemsParent.get();
    if (!placed) return;
    children.clear();
    for (std::size_t i = 0; i < placed->childCount(); ++i) children.push_back(placed->getChild(i));
    std::stable_sort(children.begin(), children.end(), [](engine::Transform* a, engine::Transform* b) {
        int na = 0, nb = 0;
        const std::string& sa = a->gameObject().name();
        const std::string& sb = b->gameObject().name();
        if (wholeNumber(sa, na) && wholeNumber(sb, nb)) return na < nb;
        return textBefore(sa, sb);
    });
    // Indices are given out from 0 upwards, so moving one child does not disturb those already put
    // in place.
    for (std::size_t i = 0; i < children.size(); ++i) children[i]->setSiblingIndex(static_cast<int>(i));
}

void Room::SetPlacedVFX(engine::Vec3 position) {
    // The position is used as an anchored one, in the effect's parent's space; z is dropped.
    if (auto* rt = placedVFX_RT.get()) rt->setAnchoredPosition({position.x, position.y});
    if (auto* vfx = placedVFX.get()) {
        vfx->Stop();
        vfx->Clear();
        vfx->Play();
    }
}

// Plays the end of the level but does not raise isCompleted; CheckAllItemsFit does that before
// calling. Without a room holder it stops before the slide, and OnDelayComplete is not started.
void Room::OnComplete() {
    if (PlayerData::IsFirstTimeComplete() == 1) {
        PlayerData::SetIsFirstTimeComplete(0);
        if (auto* gm = gameManager()) gm->SetIsFirstTimeComplete(false);
    }
    for (auto& go : endgameContents)
        if (auto* g = go.get()) g->setActive(false);
    RoomDragScript* drag = dragScript.get();
    if (drag) drag->DoneGame();
    engine::Transform* holder = roomHolder.get();
    if (!holder) return;
    // A dragged room may stand anywhere, so the slide is measured from the drag script's stored
    // default. With a default of 40 the holder ends at -60, 1.1 seconds after the call.
    const float baseY = drag ? drag->defaultRoomPos.y : holder->anchoredPosition().y;
    engine::Ref<Room> self(this);
    engine::tween::anchorPosY(*holder, baseY - 100, 0.6f)
        .setDelay(0.5f)
        .setEase(engine::Ease::OutExpo)
        .onComplete([self] {
            if (Room* room = self.get()) room->startRoutine(room->OnDelayComplete());
        });
}

engine::Routine Room::OnDelayComplete() {
    if (auto* ui = uiController()) ui->SetIsStartCounting(false);
    // The controller is looked up again after this wait, since it may have gone meanwhile.
    co_await engine::wait::realtime(1.0f);
    if (auto* ui = uiController()) ui->OnComplete();
}

// --- finished-room display ----------------------------------------------------------

void Room::SetupCompleteRoom() {
    auto* gm = gameManager();
    auto* ui = uiController();
    // With a highest room of 12, room 11 goes on and room 12 returns here.
    if (!gm || gm->CurrentRoomID >= PlayerData::HighestRoom() || (ui && ui->IsReplayWhenComplete())) return;
    engine::Transform* holder = roomHolder.get();
    if (!holder) return;
    engine::GameObject* fixed = holder->gameObject().findChild("Fixed Room");
    const float h = fixed && fixed->childCount() > 0 ? fixed->child(0)->transform().rect().height : 0;
    // World positions hold only once the canvas has been fitted to the
    // screen; a canvas shown for the first time this frame has not been yet.
    engine::Canvas::fitRootAbove(holder->gameObject());
    const float y0 = holder->position().y;
    const float b = ui ? ui->GetPosYSettingBtn() : 0;
    // Keeps CheckAllItemsFit from running OnComplete for a room that is only being displayed.
    isCompleted = true;
    RoomDragScript* drag = dragScript.get();
    const float baseY = drag ? drag->defaultRoomPos.y : holder->anchoredPosition().y;
    engine::Ref<Room> self(this);
    // h * 0.5 + y0 is the top of a picture centred on the holder; the slide brings that edge to
    // 250 below b. With b 900, h 1000, y0 200 and baseY 0, the target is 900 - 700 - 250 = -50.
    engine::tween::anchorPosY(*holder, b - (h * 0.5f + y0) - 250 + baseY, 0.2f)
        .setDelay(0.2f)
        .setEase(engine::Ease::OutExpo)
        .onComplete([self] {
            if (Room* room = self.get()) engine::forget(room->DelayFillItemCompleteNormalRoom());
        });
}

engine::Task<> Room::DelayFillItemCompleteNormalRoom() {
    // Taken before the wait, because the room may be destroyed during it and "this" must not be
    // used afterwards.
    engine::Ref<Room> self(this);
    co_await engine::Delay(500);
    // The wait is tied to this room: when another level replaced it meanwhile,
    // its stickers are gone and the controls belong to the new level.
    Room* room = self.get();
    if (!room) co_return;
    // A requested destruction may still be pending, leaving the Ref valid, so the room and each of
    // its ancestors are tested.
    for (engine::GameObject* g = &room->gameObject(); g; g = g->parent())
        if (g->destroyRequested()) co_return;
    for (auto& item : room->arrangeableItems)
        if (auto* it = item.get()) it->FillItemInCompleteRoom();
    if (auto* ui = uiController()) ui->HideGamePlayUI();
    if (auto* native = nativeAds()) native->SetUpNativeAdsWhenCompleteRoom(false);
    if (auto* content = room->scrollViewContentRT.get())
        if (auto* scroll = content->gameObject().getComponentInParent<engine::ScrollRect>())
            scroll->gameObject().setActive(false);
    const engine::Rect safe = engine::Screen::safeArea();
    // Only screens with a shorter safe area lose the ad: at width 1080 the limit is 2106, so a
    // height of 1920 removes it and 2400 keeps it.
    if (safe.height < 1.95f * safe.width)
        if (auto* ads = advertisements()) ads->DestroyMRecAd();
}
