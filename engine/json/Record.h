#pragma once
// The record mapper: fills plain structs from JSON text by member name and
// writes them back as compact JSON. Records declare their members with
// engine/json/Fields.h.
//
// This header pulls in the whole JSON library: include it from .cpp files
// only, never from a header.
//
// Reading rules:
// - members the record does not list are ignored; listed members missing from
//   the text keep the struct's default;
// - numbers convert between the numeric member types the way nlohmann does
//   (3.9 read into an int gives 3) when the member can hold the result; one
//   it cannot (4476460197.0 into an int) is an error of that member; a value
//   of another JSON kind (a string
//   or bool for a number, a number for a string, null for anything that is not
//   std::optional) is a JsonError naming the member, e.g.
//   "levelTimes[1].timeRank: expected number, got string";
// - std::optional<X> tells an absent or null member (nullopt) from a present
//   one, so std::optional<std::vector<X>> tells a missing list from [];
// - enums are read and written as their underlying integer.
// Writing: members in list order, no white space, floats as nlohmann prints
// them (a float is widened to double first), nullopt as null.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/json/Fields.h"
#include "engine/json/JsonError.h"

namespace engine::json {

// Anchor for the unqualified lookup below; the real lists are found by ADL.
void srJsonFields();

template <class T>
concept Record = requires { srJsonFields(Tag<T>{}); };

namespace detail {

// Raised while reading a member; carries the member's path outward so the
// final message can name it.
struct MemberError {
    std::string path;
    std::string message;
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class>
inline constexpr bool kUnsupported = false;

[[noreturn]] void throwWrongKind(const char* expected, const nlohmann::json& value);
[[noreturn]] void throwOutOfRange(const char* type, const nlohmann::json& value);

// A JSON number into an arithmetic member. Converting a value the member
// cannot hold is undefined behaviour in C++, so such a value is an error of
// that member (4476460197.0 into an int, 1e300 into a float).
template <class T>
T readNumber(const nlohmann::json& j) {
    using Limits = std::numeric_limits<T>;
    if constexpr (std::is_integral_v<T>) {
        constexpr const char* kName = std::is_signed_v<T> ? "a signed integer of its size" : "an unsigned integer of its size";
        if (j.is_number_unsigned()) {
            const auto v = j.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(Limits::max())) throwOutOfRange(kName, j);
            return static_cast<T>(v);
        }
        if (j.is_number_integer()) {
            const auto v = j.get<std::int64_t>();
            if constexpr (std::is_signed_v<T>) {
                if (v < static_cast<std::int64_t>(Limits::min()) || v > static_cast<std::int64_t>(Limits::max()))
                    throwOutOfRange(kName, j);
            } else {
                if (v < 0 || static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(Limits::max()))
                    throwOutOfRange(kName, j);
            }
            return static_cast<T>(v);
        }
        // A float truncates toward zero (3.9 gives 3) when the result fits.
        const double d = j.get<double>();
        // Both bounds as doubles: min is exact; max + 1 is a power of two, exact too.
        const double lo = static_cast<double>(Limits::min());
        const double hiExclusive = static_cast<double>(Limits::max() / 2 + 1) * 2.0;
        if (!(d > lo - 1.0 && d < hiExclusive)) throwOutOfRange(kName, j);
        return static_cast<T>(d);
    } else {
        const double d = j.get<double>();
        if constexpr (sizeof(T) < sizeof(double)) {
            if (std::isfinite(d) && (d > static_cast<double>(Limits::max()) || d < -static_cast<double>(Limits::max())))
                throwOutOfRange("a 32-bit float", j);
        }
        return static_cast<T>(d);
    }
}
// Puts one path segment ("name" or "[3]") in front of the path of a nested error.
void prefixPath(MemberError& error, std::string_view segment);
nlohmann::json parseDocument(std::string_view text);
std::string dumpCompact(const nlohmann::ordered_json& value);
std::string describe(const MemberError& error);

template <class T>
void read(const nlohmann::json& j, T& out);

template <class T>
void readRecord(const nlohmann::json& j, T& out) {
    if (!j.is_object()) throwWrongKind("object", j);
    std::apply(
        [&](const auto&... f) {
            auto one = [&](const auto& fld) {
                auto it = j.find(fld.name);
                if (it == j.end()) return;
                try {
                    read(*it, out.*(fld.member));
                } catch (MemberError& e) {
                    prefixPath(e, fld.name);
                    throw;
                }
            };
            (one(f), ...);
        },
        srJsonFields(Tag<T>{}));
}

template <class T>
void read(const nlohmann::json& j, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) throwWrongKind("boolean", j);
        out = j.get<bool>();
    } else if constexpr (std::is_arithmetic_v<T>) {
        if (!j.is_number()) throwWrongKind("number", j);
        out = readNumber<T>(j);
    } else if constexpr (std::is_enum_v<T>) {
        if (!j.is_number()) throwWrongKind("number", j);
        out = static_cast<T>(readNumber<std::underlying_type_t<T>>(j));
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) throwWrongKind("string", j);
        out = j.get_ref<const std::string&>();
    } else if constexpr (IsOptional<T>::value) {
        if (j.is_null()) {
            out.reset();
        } else {
            typename T::value_type v{};
            read(j, v);
            out = std::move(v);
        }
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) throwWrongKind("array", j);
        T list;
        list.reserve(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            typename T::value_type v{};
            try {
                read(j[i], v);
            } catch (MemberError& e) {
                prefixPath(e, "[" + std::to_string(i) + "]");
                throw;
            }
            list.push_back(std::move(v));
        }
        out = std::move(list);
    } else if constexpr (Record<T>) {
        readRecord(j, out);
    } else {
        static_assert(kUnsupported<T>, "type not supported by the JSON record mapper");
    }
}

template <class T>
nlohmann::ordered_json write(const T& v) {
    if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
        return nlohmann::ordered_json(v);
    } else if constexpr (std::is_enum_v<T>) {
        return nlohmann::ordered_json(static_cast<std::underlying_type_t<T>>(v));
    } else if constexpr (IsOptional<T>::value) {
        return v ? write(*v) : nlohmann::ordered_json(nullptr);
    } else if constexpr (IsVector<T>::value) {
        auto arr = nlohmann::ordered_json::array();
        for (const auto& e : v) arr.push_back(write(static_cast<const typename T::value_type&>(e)));
        return arr;
    } else if constexpr (Record<T>) {
        auto obj = nlohmann::ordered_json::object();
        std::apply(
            [&](const auto&... f) { ((obj[std::string(f.name)] = write(v.*(f.member))), ...); },
            srJsonFields(Tag<T>{}));
        return obj;
    } else {
        static_assert(kUnsupported<T>, "type not supported by the JSON record mapper");
    }
}

}  // namespace detail
}  // namespace engine::json

namespace engine {

// Parses text into a T (a record, or any supported member type).
// Throws JsonError for malformed text or a member of the wrong JSON kind.
template <class T>
T fromJson(std::string_view text) {
    nlohmann::json doc = json::detail::parseDocument(text);
    T out{};
    try {
        json::detail::read(doc, out);
    } catch (json::detail::MemberError& e) {
        throw JsonError(json::detail::describe(e));
    }
    return out;
}

// As fromJson, but answers nullopt instead of throwing; the reason goes to
// *error when given.
template <class T>
std::optional<T> tryFromJson(std::string_view text, std::string* error = nullptr) {
    try {
        return fromJson<T>(text);
    } catch (const JsonError& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

// Compact JSON of v: {"RoomID":1,"Attempts":0}.
template <class T>
std::string toJson(const T& v) {
    return json::detail::dumpCompact(json::detail::write(v));
}

}  // namespace engine
