/*
 * Builds the record mapper's error text, where a MemberError starts with an empty path and gains a
 * segment at each enclosing read as it unwinds, and wraps parsing and dumping.
 */
#include "engine/json/Record.h"

#include "engine/json/Tree.h"

namespace engine::json::detail {

void throwWrongKind(const char* expected, const nlohmann::json& value) {
    throw MemberError{{}, std::string("expected ") + expected + ", got " + value.type_name()};
}

void prefixPath(MemberError& error, std::string_view segment) {
    std::string path(segment);
    // Segments arrive innermost first, and an index gets no dot before it: "timeRank", "[1]",
    // "levelTimes" build "levelTimes[1].timeRank".
    if (!error.path.empty() && error.path.front() != '[') path += '.';
    error.path.insert(0, path);
}

nlohmann::json parseDocument(std::string_view text) { return parseJson(text); }

void throwOutOfRange(const char* type, const nlohmann::json& value) {
    throw MemberError{{}, "value " + value.dump() + " is out of range for " + type};
}

std::string dumpCompact(const nlohmann::ordered_json& value) {
    // Replace rather than throw on invalid UTF-8: a stored record must always
    // be writable.
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string describe(const MemberError& error) {
    // The path stays empty when the top-level value itself failed.
    if (error.path.empty()) return error.message;
    return error.path + ": " + error.message;
}

}  // namespace engine::json::detail
