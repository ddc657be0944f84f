#pragma once
// Field lists of JSON records. A record is a plain struct whose JSON members
// are named by a list of (name, member pointer) pairs, declared next to it:
//
//     struct RoomData { int RoomID = 0; int Attempts = 0; };
//     SR_JSON_RECORD(RoomData, RoomID, Attempts)
//
// SR_JSON_RECORD names each member after the C++ member. When the JSON name
// differs, write the list by hand (same place, same form):
//
//     constexpr auto srJsonFields(engine::json::Tag<RoomData>) {
//         return std::make_tuple(engine::json::field("RoomID", &RoomData::roomID),
//                                engine::json::field("Attempts", &RoomData::attempts));
//     }
//
// Either goes at namespace scope in the record's own namespace (it is found by
// argument-dependent lookup). The list order is the order toJson writes.
// This header needs no JSON library, so record headers can include it freely;
// the reading and writing live in engine/json/Record.h.
#include <string_view>
#include <tuple>

namespace engine::json {

template <class T>
struct Tag {};

template <class Record, class Member>
struct Field {
    std::string_view name;
    Member Record::*member;
};

template <class Record, class Member>
constexpr Field<Record, Member> field(std::string_view name, Member Record::*member) {
    return {name, member};
}

}  // namespace engine::json

// Recursive expansion over the member list (up to 256 members).
#define SR_JSON_PARENS ()
#define SR_JSON_EXPAND(...) SR_JSON_EXPAND4(SR_JSON_EXPAND4(SR_JSON_EXPAND4(SR_JSON_EXPAND4(__VA_ARGS__))))
#define SR_JSON_EXPAND4(...) SR_JSON_EXPAND3(SR_JSON_EXPAND3(SR_JSON_EXPAND3(SR_JSON_EXPAND3(__VA_ARGS__))))
#define SR_JSON_EXPAND3(...) SR_JSON_EXPAND2(SR_JSON_EXPAND2(SR_JSON_EXPAND2(SR_JSON_EXPAND2(__VA_ARGS__))))
#define SR_JSON_EXPAND2(...) SR_JSON_EXPAND1(SR_JSON_EXPAND1(SR_JSON_EXPAND1(SR_JSON_EXPAND1(__VA_ARGS__))))
#define SR_JSON_EXPAND1(...) __VA_ARGS__
#define SR_JSON_FIELD_LIST(Type, ...) __VA_OPT__(SR_JSON_EXPAND(SR_JSON_FIELD_STEP(Type, __VA_ARGS__)))
#define SR_JSON_FIELD_STEP(Type, m, ...) \
    ::engine::json::field(#m, &Type::m) __VA_OPT__(, SR_JSON_FIELD_AGAIN SR_JSON_PARENS(Type, __VA_ARGS__))
#define SR_JSON_FIELD_AGAIN() SR_JSON_FIELD_STEP

#define SR_JSON_RECORD(Type, ...)                                                  \
    [[maybe_unused]] constexpr auto srJsonFields(::engine::json::Tag<Type>) {     \
        return ::std::make_tuple(SR_JSON_FIELD_LIST(Type, __VA_ARGS__));           \
    }
