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

// Throws JsonError with the parser's message for malformed text.
nlohmann::ordered_json parseOrdered(std::string_view text);

// As parseOrdered, but answers nullopt instead of throwing; the reason goes
// to *error when given.
std::optional<nlohmann::ordered_json> tryParseOrdered(std::string_view text,
                                                      std::string* error = nullptr);

}  // namespace engine
