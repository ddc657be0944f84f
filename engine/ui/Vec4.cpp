/*
 * Reads a Vec4 from JSON in array or object form and reports any other shape through the field
 * context.
 */
#include "engine/ui/Vec4.h"

#include <nlohmann/json.hpp>

#include "engine/core/Reflect.h"

namespace engine {

void readField(const nlohmann::json& j, Vec4& out, FieldContext& ctx) {
    auto num = [&](const nlohmann::json& v, const char* what) -> float {
        if (!v.is_number()) ctx.fail(std::string("expected a number for ") + what);
        return v.get<float>();
    };
    if (j.is_array()) {
        if (j.size() != 4) ctx.fail("expected [x, y, z, w]");
        out = {num(j[0], "x"), num(j[1], "y"), num(j[2], "z"), num(j[3], "w")};
        return;
    }
    if (j.is_object()) {
        // Starts from zeros, not from the current value of out, so missing keys become 0: an
        // object with only y set to 2 gives 0, 2, 0, 0.
        Vec4 v;
        if (j.contains("x")) v.x = num(j["x"], "x");
        if (j.contains("y")) v.y = num(j["y"], "y");
        if (j.contains("z")) v.z = num(j["z"], "z");
        if (j.contains("w")) v.w = num(j["w"], "w");
        out = v;
        return;
    }
    ctx.fail("expected [x, y, z, w] or an object with x, y, z, w");
}

}  // namespace engine
