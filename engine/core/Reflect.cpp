#include "engine/core/Reflect.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "engine/core/TypeBuilder.h"

namespace engine {

namespace {
// Held by pointer so that a TypeInfo keeps its address as the vector grows; base links and isA()
// depend on that. There is no lock, so adding types must not overlap with lookups on other
// threads.
struct Registry {
    std::vector<std::unique_ptr<TypeInfo>> types;
};
Registry& reg() {
    static Registry r;
    return r;
}
}  // namespace

namespace {
std::string cppName(std::type_index type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && d ? d.get() : type.name();
}
}  // namespace

TypeInfo& TypeRegistry::add(std::string name, std::type_index type) {
    for (auto& t : reg().types)
        if (t->type == type) return *t;
    // Scene files name types: two types under one name would make the file
    // mean whichever registered first.
    for (auto& t : reg().types)
        if (t->name == name)
            throw std::logic_error("Type name '" + name + "' is already registered for " + cppName(t->type) +
                                   "; cannot register " + cppName(type) + " under it");
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = type;
    reg().types.push_back(std::move(info));
    return *reg().types.back();
}
const TypeInfo* TypeRegistry::find(std::string_view name) {
    for (auto& t : reg().types)
        if (t->name == name) return t.get();
    return nullptr;
}
const TypeInfo* TypeRegistry::find(std::type_index type) {
    for (auto& t : reg().types)
        if (t->type == type) return t.get();
    return nullptr;
}
std::vector<const TypeInfo*> TypeRegistry::all() {
    std::vector<const TypeInfo*> out;
    for (auto& t : reg().types) out.push_back(t.get());
    return out;
}

// Starts at the most derived type, so a method there hides one of the same name in a base.
const MethodInfo* TypeInfo::findMethod(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        auto it = t->methods.find(n);
        if (it != t->methods.end()) return &it->second;
    }
    return nullptr;
}
const FieldInfo* TypeInfo::findField(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}
// Compares addresses, and a type counts as being itself.
bool TypeInfo::isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

// --- field readers ------------------------------------------------------------
using nlohmann::json;

namespace {
const char* kindName(const json& j) { return j.type_name(); }
}  // namespace

void readField(const json& j, bool& out, FieldContext& ctx) {
    if (!j.is_boolean()) ctx.fail(std::string("expected a boolean, got ") + kindName(j));
    out = j.get<bool>();
}
void readField(const json& j, int& out, FieldContext& ctx) {
    if (!j.is_number()) ctx.fail(std::string("expected a number, got ") + kindName(j));
    double v = j.get<double>();
    if (!(v >= -2147483648.0 && v <= 2147483647.0)) ctx.fail("number out of the 32-bit range");
    out = int(v);
}
void readField(const json& j, long long& out, FieldContext& ctx) {
    if (!j.is_number()) ctx.fail(std::string("expected a number, got ") + kindName(j));
    if (j.is_number_float()) {
        double v = j.get<double>();
        if (!(v >= -9.2e18 && v <= 9.2e18)) ctx.fail("number out of the 64-bit range");
    }
    out = j.get<long long>();
}
void readField(const json& j, float& out, FieldContext& ctx) {
    if (!j.is_number()) ctx.fail(std::string("expected a number, got ") + kindName(j));
    out = j.get<float>();
}
void readField(const json& j, double& out, FieldContext& ctx) {
    if (!j.is_number()) ctx.fail(std::string("expected a number, got ") + kindName(j));
    out = j.get<double>();
}
void readField(const json& j, std::string& out, FieldContext& ctx) {
    if (!j.is_string()) ctx.fail(std::string("expected a string, got ") + kindName(j));
    out = j.get<std::string>();
}
namespace {
float num(const json& j, std::size_t i, FieldContext& ctx) {
    if (i >= j.size() || !j[i].is_number()) ctx.fail("expected an array of numbers");
    return j[i].get<float>();
}
}  // namespace
void readField(const json& j, Vec2& out, FieldContext& ctx) {
    if (!j.is_array() || j.size() != 2) ctx.fail("expected [x, y]");
    out = {num(j, 0, ctx), num(j, 1, ctx)};
}
void readField(const json& j, Vec3& out, FieldContext& ctx) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 2)) ctx.fail("expected [x, y, z]");
    out = {num(j, 0, ctx), num(j, 1, ctx), j.size() == 3 ? num(j, 2, ctx) : 0.0f};
}
bool parseHexColor(std::string_view s, Color& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    float parts[4] = {1, 1, 1, 1};
    for (std::size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
        int hi = digit(s[i]), lo = digit(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        parts[k] = float(hi * 16 + lo) / 255.0f;
    }
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
}

void readField(const json& j, Color& out, FieldContext& ctx) {
    if (j.is_string()) {
        // "#RRGGBB" or "#RRGGBBAA"
        if (parseHexColor(j.get<std::string>(), out)) return;
        ctx.fail("expected a colour \"#RRGGBB[AA]\" or [r, g, b, a]");
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) ctx.fail("expected a colour [r, g, b, a]");
    out = {num(j, 0, ctx), num(j, 1, ctx), num(j, 2, ctx), j.size() == 4 ? num(j, 3, ctx) : 1.0f};
}
void readField(const json& j, Rect& out, FieldContext& ctx) {
    if (!j.is_array() || j.size() != 4) ctx.fail("expected [x, y, width, height]");
    out = {num(j, 0, ctx), num(j, 1, ctx), num(j, 2, ctx), num(j, 3, ctx)};
}
void readField(const json& j, Sprite& out, FieldContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return;
    }
    if (!j.is_string()) ctx.fail("expected a sprite name");
    out = ctx.sprite(j.get<std::string>());
}
void readField(const json& j, AudioClip& out, FieldContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return;
    }
    if (!j.is_string()) ctx.fail("expected a clip name");
    out = ctx.clip(j.get<std::string>());
}
std::size_t jsonArraySize(const json& j, FieldContext& ctx) {
    if (!j.is_array()) ctx.fail(std::string("expected an array, got ") + kindName(j));
    return j.size();
}
const json& jsonAt(const json& j, std::size_t i) { return j[i]; }
bool jsonIsNull(const json& j) { return j.is_null(); }

}  // namespace engine
