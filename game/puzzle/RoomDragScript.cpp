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

// How far the holder may move from its set-up position at its current
// scale, in its parent's units: the picture shown at that scale keeps
// covering its unzoomed footprint (the view it is clipped to), whatever scale
// the holder was authored at.
engine::Vec2 RoomDragScript::panReach() const {
    if (!roomTfm) return {};
    const engine::Vec3 scale = roomTfm->localScale();
    return {std::max(0.0f, roomSize.x * (std::fabs(scale.x) - std::fabs(defaultZoom.x)) * 0.5f),
            std::max(0.0f, roomSize.y * (std::fabs(scale.y) - std::fabs(defaultZoom.y)) * 0.5f)};
}

engine::Vec2 RoomDragScript::clampPan(engine::Vec2 p, engine::Vec2 reach) const {
    auto limit = [](float v, float lo, float hi) {
        if (v > hi) v = hi;
        if (v < lo) v = lo;
        return v;
    };
    return {limit(p.x, defaultRoomPos.x - reach.x, defaultRoomPos.x + reach.x),
            limit(p.y, defaultRoomPos.y - reach.y, defaultRoomPos.y + reach.y)};
}

void RoomDragScript::onDrag(engine::PointerEventData& e) {
    if (!drag || doneGame || !roomTfm) return;
    const engine::Vec2 p = pointerInHolderUnits(e.position);
    const engine::Vec2 candidate = clampPan(roomPos + p - mousePos, panReach());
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
        engine::tween::scale(*roomTfm, targetScale, 0.5f).onComplete([self] {
            if (auto* d = self.get()) d->zooming = false;
        });
        engine::Vec3 targetPos{defaultRoomPos.x, defaultRoomPos.y, 0};
        if (!isZoom) {
            // Doubling the scale about the holder's pivot moves the tapped point
            // away from it by its own offset: moving the holder back by that
            // offset keeps the point under the finger (as far as the picture
            // can still cover its view).
            const engine::Vec2 at = roomTfm->anchoredPosition();
            const engine::Vec3 lp = roomTfm->localPosition();
            const engine::Vec2 toAnchored = at - engine::Vec2{lp.x, lp.y};
            engine::Vec2 tapped = at;
            if (engine::Transform* parent = roomTfm->parent())
                tapped = parent->worldToLocal(engine::Camera::main().screenToWorldPoint(e.position)) + toAnchored;
            const engine::Vec2 reach{roomSize.x * std::fabs(defaultZoom.x) * 0.5f,
                                     roomSize.y * std::fabs(defaultZoom.y) * 0.5f};
            const engine::Vec2 p = clampPan(at - (tapped - at), reach) - toAnchored;
            targetPos = {p.x, p.y, 0};
        }
        engine::tween::moveLocal(*roomTfm, targetPos, 0.5f);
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
