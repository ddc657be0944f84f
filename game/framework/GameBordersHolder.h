#pragma once
// Four trigger colliders lying just outside the four edges of the camera's
// view, tagged as horizontal and vertical borders; built 1.5 s of game time
// after start.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class GameBordersHolder : public engine::Component {
    SR_COMPONENT(GameBordersHolder)
public:
    float colDepth = 4;   // border thickness, world units
    float zPosition = 0;

    engine::Vec2 screenSize;  // half the view's width and height, world units
    engine::Ref<engine::GameObject> topBorder, botBorder, leftBorder, rightBorder;
    engine::Vec3 cameraPos;

    void SetUpBorders();
    void ClearOldBorders();
    // Half the view's width (x) and height (y) in world units.
    static engine::Vec2 GetScreenWorldSize();

    void start() override;
};
