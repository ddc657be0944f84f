#pragma once
// Pan and zoom of a big room: a double tap zooms the holder to twice its
// size at the tapped spot and back; while zoomed the picture can be dragged,
// clamped so the picture always covers the view it started in. Put on the room picture by the room at run time.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {
class Transform;
}

class RoomDragScript : public engine::Component,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler,
                       public engine::IPointerClickHandler,
                       public engine::IBeginDragHandler,
                       public engine::IDragHandler,
                       public engine::IEndDragHandler {
    SR_COMPONENT(RoomDragScript)
public:
    engine::Vec2 defaultRoomPos;
    bool isZoom = false;

    void Init(engine::Transform& holder);
    void DoneGame();

    void onPointerDown(engine::PointerEventData& e) override;
    void onPointerUp(engine::PointerEventData& e) override;
    void onPointerClick(engine::PointerEventData& e) override;
    void onBeginDrag(engine::PointerEventData& e) override;
    void onDrag(engine::PointerEventData& e) override;
    void onEndDrag(engine::PointerEventData& e) override;

    bool IsZooming() const { return zooming; }
    bool IsDoneGame() const { return doneGame; }

private:
    engine::Vec2 pointerInHolderUnits(engine::Vec2 screenPx) const;
    engine::Vec2 panReach() const;
    engine::Vec2 clampPan(engine::Vec2 p, engine::Vec2 reach) const;

    engine::Ref<engine::Transform> roomTfm;
    engine::Vec2 roomPos;
    engine::Vec2 mousePos;
    engine::Vec2 roomSize;
    engine::Vec3 defaultZoom{1, 1, 1};
    bool drag = false;
    bool zooming = false;
    float lastTimeClick = 0;
    bool doneGame = false;
};
