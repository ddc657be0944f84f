/*
 * Builds four trigger boxes around the main camera's view once a start delay has passed.
 * SetUpBorders makes them as children of this object, measures the view with GetScreenWorldSize,
 * then sizes and places each one. The camera is read only during that call, and nothing in this
 * class moves the borders afterwards.
 */
#include "game/framework/GameBordersHolder.h"

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/state/ObjectsTag.h"

SR_REGISTER(GameBordersHolder, engine::Component, "GameBordersHolder") {
    t.field("colDepth", &GameBordersHolder::colDepth)
        .field("zPosition", &GameBordersHolder::zPosition)
        .method("SetUpBorders", &GameBordersHolder::SetUpBorders)
        .method("ClearOldBorders", &GameBordersHolder::ClearOldBorders);
}

// The string is the name registered with .method above, so the two must change together.
void GameBordersHolder::start() { invoke("SetUpBorders", 1.5f); }

// Maps three screen corners into the world and halves the distances between them, so a view 20
// units wide and 12 high gives {10, 6}. Using distances rather than plain differences keeps the
// result positive.
engine::Vec2 GameBordersHolder::GetScreenWorldSize() {
    auto& cam = engine::Camera::main();
    const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
    const engine::Vec3 origin = cam.screenToWorldPoint({0, 0});
    const engine::Vec3 right = cam.screenToWorldPoint({w, 0});
    const engine::Vec3 top = cam.screenToWorldPoint({0, h});
    // Distances in the view plane (depth 0).
    const float x = (right.xy() - origin.xy()).length() / 2;
    const float y = (top.xy() - origin.xy()).length() / 2;
    return {x, y};
}

void GameBordersHolder::SetUpBorders() {
    auto make = [this](const char* name, const char* tag) -> engine::GameObject& {
        auto& go = engine::GameObject::create(name, &gameObject());
        go.setTag(tag);
        // As triggers, the borders report overlaps without pushing bodies back.
        go.addComponent<engine::BoxCollider2D>().isTrigger = true;
        return go;
    };
    auto& top = make("Top Border", ObjectsTag::HBORDER);
    auto& bot = make("Bot Border", ObjectsTag::HBORDER);
    auto& right = make("Right Border", ObjectsTag::VBORDER);
    auto& left = make("Left Border", ObjectsTag::VBORDER);
    topBorder.reset(&top);
    botBorder.reset(&bot);
    rightBorder.reset(&right);
    leftBorder.reset(&left);

    cameraPos = engine::Camera::main().position;
    screenSize = GetScreenWorldSize();
    const float hw = screenSize.x, hh = screenSize.y, cx = cameraPos.x, cy = cameraPos.y;
    const float d = colDepth, z = zPosition;

    // The scale comes first because the next line reads it back to offset the centre. With cx 0,
    // hw 10 and d 4 the centre lies at 12 and the box spans 10 to 14, its inner face on the view's
    // edge. Local scale is treated as world size, which holds while the parent is unscaled.
    right.transform().setLocalScale({d, 2 * hh, d});
    right.transform().setPosition({cx + hw + right.transform().localScale().x / 2, cy, z});
    left.transform().setLocalScale({d, 2 * hh, d});
    left.transform().setPosition({cx - hw - left.transform().localScale().x / 2, cy, z});
    top.transform().setLocalScale({2 * hw, d, d});
    top.transform().setPosition({cx, cy + hh + top.transform().localScale().y / 2, z});
    bot.transform().setLocalScale({2 * hw, d, d});
    bot.transform().setPosition({cx, cy - hh - bot.transform().localScale().y / 2, z});
}

void GameBordersHolder::ClearOldBorders() {
    // Empty references are skipped, so a call before the borders are built does nothing.
    for (auto* border : {&topBorder, &botBorder, &leftBorder, &rightBorder})
        if (auto* go = border->get()) engine::destroy(go);
}
