#pragma once
// One sticker: pressed in the tray, dragged 200 units above the finger,
// accepted only over its own open target, snapped and placed; a miss sends
// it back to the tray.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {
class Collider2D;
class Image;
class Transform;
}  // namespace engine

class Room;

class ArrangeableItem : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler {
    SR_COMPONENT(ArrangeableItem)
public:
    engine::Ref<engine::Transform> itemRect;
    int itemID = 0;
    engine::Ref<Room> room;
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Image> image;
    float scaleCoef = 0;  // tray scale; 0 or less stands for 0.65

    // A held sticker rides this far above the finger (in the drag layer's
    // units), so the finger never hides it.
    static constexpr float kDragLift = 200;

    Room* GetRoom() const { return room.get(); }
    void SetRoom(Room* r);
    int ItemID() const { return itemID; }
    void SetItemID(int id) { itemID = id; }
    bool IsFit() const { return isFit; }
    void SetIsFit(bool on) { isFit = on; }
    bool IsPeeled() const { return isPeeled; }
    void SetIsPeeled(bool on) { isPeeled = on; }
    bool IsComplete() const { return arrangeableComplete; }
    void SetIsComplete(bool on) { arrangeableComplete = on; }
    bool IsTriggered() const { return isTriggered; }

    void onPointerDown(engine::PointerEventData& e) override;
    void onPointerUp(engine::PointerEventData& e) override;
    void update() override;
    void onTriggerEnter2D(engine::Collider2D& other) override;
    void onTriggerExit2D(engine::Collider2D& other) override;

    void ResetItem();
    void ResetPivot();
    void PlacedItem(bool isUsedMagnet);
    void OnFit();
    void FillItemInCompleteRoom();

private:
    void tint(engine::Color c);
    void endOfPlacement();
    // What a placement does to the sticker's look once it lands: no more
    // hits, the skeleton's animation if it has one, the placed scale.
    void settle();
    bool openFlagIndex(const Room& r) const;
    engine::Transform& rect() const;

    bool isFit = false;
    bool isTriggered = false;
    bool isPeeled = false;
    bool arrangeableComplete = false;
};
