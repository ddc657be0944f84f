/*
 * Evaluates Bezier points by repeated linear blending, each cubic point being a blend of two
 * quadratic ones.
 */
#include "game/framework/BezierCurveApplication.h"

using engine::Vec3;

Vec3 BezierCurveApplication::LinearBezier(Vec3 start, Vec3 end, float t) { return start * (1 - t) + end * t; }

Vec3 BezierCurveApplication::QuadraticBezier(Vec3 start, Vec3 P1, Vec3 end, float t) {
    // For 0, 1, 0 at t = 0.5, both blends give 0.5, and so does the result.
    const Vec3 a = start * (1 - t) + P1 * t;
    const Vec3 b = P1 * (1 - t) + end * t;
    return a * (1 - t) + b * t;
}

Vec3 BezierCurveApplication::CubicBezier(Vec3 Start, Vec3 P1, Vec3 P2, Vec3 end, float t) {
    return QuadraticBezier(Start, P1, P2, t) * (1 - t) + QuadraticBezier(P1, P2, end, t) * t;
}
