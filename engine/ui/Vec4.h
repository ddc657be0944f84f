#pragma once
// A four-float value for insets (left, bottom, right, top as x, y, z, w).
// Scene files write it as [x, y, z, w] or {"x":..,"y":..,"z":..,"w":..}.
#include <nlohmann/json_fwd.hpp>

namespace engine {

class FieldContext;

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr bool operator==(const Vec4&) const = default;
};

void readField(const nlohmann::json& j, Vec4& out, FieldContext& ctx);

}  // namespace engine
