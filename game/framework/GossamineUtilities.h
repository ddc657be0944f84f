/*
 * Offers shared vector constants and small conversions between 2D and 3D vectors. The conversions
 * work on copies and either fill the missing axis with 0 or drop it, so going from 3D to 2D and
 * back loses that axis.
 */
#pragma once
// Gossamine's vector constants and vector conversions.
#include <limits>

#include "engine/core/Math.h"

namespace Gossamine::Utilities {

struct Constants {
    struct Math {
        // lowest() is the most negative finite float; min() would be the smallest positive normal
        // one.
        static constexpr float kLowest = std::numeric_limits<float>::lowest();

        static constexpr engine::Vec2 Vector2Zero{0, 0};
        static constexpr engine::Vec2 Vector2One{1, 1};
        static constexpr engine::Vec2 Vector2Up{0, 1};
        static constexpr engine::Vec2 Vector2Down{0, -1};
        static constexpr engine::Vec2 Vector2Right{1, 0};
        static constexpr engine::Vec2 Vector2Left{-1, 0};
        static constexpr engine::Vec2 Vector2Unused{kLowest, kLowest};

        static constexpr engine::Vec3 Vector3Zero{0, 0, 0};
        static constexpr engine::Vec3 Vector3One{1, 1, 1};
        static constexpr engine::Vec3 Vector3Up{0, 1, 0};
        static constexpr engine::Vec3 Vector3Down{0, -1, 0};
        static constexpr engine::Vec3 Vector3Forward{0, 0, 1};
        // Plain statics: code may change these two.
        static inline engine::Vec3 Vector3Right{1, 0, 0};
        static inline engine::Vec3 Vector3Left{-1, 0, 0};
        static constexpr engine::Vec3 Vector3Unused{kLowest, kLowest, kLowest};
    };
};

namespace VectorExtensions {
constexpr engine::Vec3 ToVector3xz(engine::Vec2 v) { return {v.x, 0, v.y}; }
// The components shift by one axis: x goes to y and y goes to z, so {3, 4} becomes {0, 3, 4}.
constexpr engine::Vec3 ToVector3yz(engine::Vec2 v) { return {0, v.x, v.y}; }
constexpr engine::Vec3 ToVector3(engine::Vec2 v) { return {v.x, v.y, 0}; }
constexpr engine::Vec2 ToVector2xz(engine::Vec3 v) { return {v.x, v.z}; }
constexpr engine::Vec2 ToVector2(engine::Vec3 v) { return {v.x, v.y}; }
// A quarter turn about the y axis: {1, 0, 0} becomes {0, 0, 1}. Since y is kept, the result is at
// right angles to the input only when y is 0.
constexpr engine::Vec3 Perpendicular(engine::Vec3 v) { return {-v.z, v.y, v.x}; }
}  // namespace VectorExtensions

}  // namespace Gossamine::Utilities
