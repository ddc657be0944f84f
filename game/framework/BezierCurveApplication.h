#pragma once
// Points on linear, quadratic and cubic Bezier curves (t is not clamped).
#include "engine/core/Math.h"

class BezierCurveApplication {
public:
    BezierCurveApplication() = delete;
    static engine::Vec3 LinearBezier(engine::Vec3 start, engine::Vec3 end, float t);
    static engine::Vec3 QuadraticBezier(engine::Vec3 start, engine::Vec3 P1, engine::Vec3 end, float t);
    static engine::Vec3 CubicBezier(engine::Vec3 Start, engine::Vec3 P1, engine::Vec3 P2, engine::Vec3 end, float t);
};
