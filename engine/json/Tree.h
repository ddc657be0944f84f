#pragma once
// JSON documents as trees whose objects keep their members in document order
// (the language table is walked key by key). Pulls in the whole JSON library:
// include from .cpp files only.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/json/JsonError.h"

namespace engine {

// The deepest nesting of objects and arrays any JSON we read may have (the
// shipped content needs about 20): deeper text is an error, not a stack
// overflow in whatever walks the tree.
inline constexpr int kMaxJsonDepth = 128;

// Every JSON read goes through these: malformed text, a number out of range
// (1e309), nesting past kMaxJsonDepth and any other library error become a
// JsonError with the parser's message. Comments are allowed when asked for
// (hand-written content).
nlohmann::json parseJson(std::string_view text, bool allowComments = false);
nlohmann::ordered_json parseOrdered(std::string_view text);

// As parseOrdered, but answers nullopt instead of throwing; the reason goes
// to *error when given.
std::optional<nlohmann::ordered_json> tryParseOrdered(std::string_view text,
                                                      std::string* error = nullptr);

}  // namespace engine
