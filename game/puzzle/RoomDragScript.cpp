/*
 * Turns pointer events on the room picture into moves and scale tweens of its holder. Init must
 * run first, since the handlers that move or scale the holder return early without one. A double
 * click toggles isZoom, and only while it is set can a press arm drag, which the drag handlers
 * then require. DoneGame locks all of this.
 */
#include "game/puzzle/RoomDragScript.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "game/framework/Debug.h"

SR_REGISTER(RoomDragScript, engine::Component, "RoomDragScript") {
    t.method("DoneGame", &RoomDragScript::DoneGame);
}

void RoomDragScript::Init(engine::Transform& holder) {
    roomTfm.reset(&holder);
    defaultRoomPos = holder.anchoredPosition();
    defaultZoom = holder.localScale();
    // The size is that of this object's own rect, not the holder's; it sets the pan limits in
    // onDrag.
    const engine::Rect r = transform().rect();
    roomSize = {r.width, r.height};
}

// The pointer in world units, divided by the holder's world scale so the
// pan follows the finger at any zoom.
engine::Vec2 RoomDragScript::pointerInHolderUnits(engine::Vec2 screenPx) const {
    const engine::Vec3 world = engine::Camera::main().screenToWorldPoint(screenPx);
    const float sx = roomTfm ? roomTfm->lossyScale().x : 1.0f;
    return {world.x / sx, world.y / sx};
}

void RoomDragScript::onPointerDown(engine::PointerEventData&) {
    if (zooming || doneGame) return;
    if (isZoom) drag = true;
    Debug::Log("pointer down");
}

void RoomDragScript::onPointerUp(engine::PointerEventData&) {
    drag = false;
    Debug::Log("pointer up");
}

void RoomDragScript::onBeginDrag(engine::PointerEventData& e) {
    if (!drag || doneGame || !roomTfm) return;
    Debug::Log("log");
    roomPos = roomTfm->anchoredPosition();
    mousePos = pointerInHolderUnits(e.position);
}

void RoomDragScript::onDrag(engine::PointerEventData& e) {
    if (!drag || doneGame || !roomTfm) return;
    const engine::Vec2 p = pointerInHolderUnits(e.position);
    // Worked out from the drag's start, so errors don't add up: start 10, pointer from 100 to 130
    // gives 40.
    engine::Vec2 candidate = roomPos + p - mousePos;
    // x is held around 0 and y around the set-up y: the holder's x at set-up is 0.
    auto limit = [](float v, float lo, float hi) {
        if (v > hi) v = hi;
        if (v < lo) v = lo;
        return v;
    };
    candidate.x = limit(candidate.x, -roomSize.x, roomSize.x);
    // With a set-up y of 230 and a height of 800, y stays within -570 to 1030.
    candidate.y = limit(candidate.y, defaultRoomPos.y - roomSize.y, defaultRoomPos.y + roomSize.y);
    roomTfm->setAnchoredPosition(candidate);
    const engine::Vec3 w = roomTfm->position();
    Debug::Log(fmt::format("({:.2f}, {:.2f}, {:.2f})", w.x, w.y, w.z));
}

void RoomDragScript::onEndDrag(engine::PointerEventData&) {
    if (drag && !doneGame) drag = false;
}

void RoomDragScript::onPointerClick(engine::PointerEventData& e) {
    if (zooming || doneGame || !roomTfm) return;
    Debug::Log(fmt::format("{} {}", e.clickCount, e.clickTime - lastTimeClick));
    if (std::fabs(e.clickTime - lastTimeClick) < 0.5f) {
        zooming = true;
        Debug::Log("double click");
        engine::Ref<RoomDragScript> self(this);
        const engine::Vec3 targetScale = isZoom ? defaultZoom : defaultZoom * 2.0f;
        // The weak self covers the component being destroyed before the tween ends. Until then
        // zooming blocks presses and clicks.
        engine::tween::scale(*roomTfm, targetScale, 0.5f).onComplete([self] {
            if (auto* d = self.get()) d->zooming = false;
        });
        engine::Vec3 targetPos{defaultRoomPos.x, defaultRoomPos.y, 0};
        if (!isZoom) {
            const engine::Vec2 click = pointerInHolderUnits(e.position);
            targetPos = {defaultRoomPos.x - click.x, defaultRoomPos.y - click.y, 0};
        }
        engine::tween::moveLocal(*roomTfm, targetPos, 0.5f);
        // Flipped last, because the target scale and position above both depend on the old value.
        isZoom = !isZoom;
    }
    lastTimeClick = e.clickTime;
}

// Returns the holder to its set-up scale and place; doneGame is not cleared again here.
void RoomDragScript::DoneGame() {
    doneGame = true;
    drag = false;
    isZoom = false;
    if (!roomTfm) return;
    engine::tween::scale(*roomTfm, defaultZoom, 0.5f);
    engine::tween::moveLocal(*roomTfm, {defaultRoomPos.x, defaultRoomPos.y, 0}, 0.5f);
}
