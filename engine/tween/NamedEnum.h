#pragma once
// Scene data gives the tween enums as their name (any case) or their index;
// one reader serves them all. Include from .cpp files only (it needs JSON).
#include <nlohmann/json.hpp>

#include <cctype>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Reflect.h"

namespace engine::tween_detail {

inline bool sameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

template <class E, std::size_t N>
std::optional<E> parseNamed(std::string_view text, const E (&all)[N], const char* (*nameOf)(E)) {
    for (E e : all)
        if (sameText(text, nameOf(e))) return e;
    return std::nullopt;
}

// `what` names the kind in messages ("ease"); `aWhat` with its article ("an ease").
template <class E, std::size_t N>
void readNamed(const nlohmann::json& j, E& out, FieldContext& ctx, const E (&all)[N], const char* (*nameOf)(E),
               const std::string& what, const std::string& aWhat) {
    if (j.is_string()) {
        auto e = parseNamed(j.get<std::string>(), all, nameOf);
        if (!e) ctx.fail("unknown " + what + " \"" + j.get<std::string>() + "\"");
        out = *e;
        return;
    }
    if (!j.is_number_integer()) ctx.fail("expected " + aWhat + " name or index");
    auto i = j.get<long long>();
    if (i < 0 || i >= static_cast<long long>(N)) ctx.fail(what + " index out of range: " + std::to_string(i));
    out = all[i];
}

}  // namespace engine::tween_detail
