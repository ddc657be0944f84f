/*
 * Parses text into order-keeping trees and turns the library's parse errors into JsonError, which
 * the non-throwing variant then catches.
 */
#include "engine/json/Tree.h"

namespace engine {

nlohmann::ordered_json parseOrdered(std::string_view text) {
    try {
        return nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::ordered_json::parse_error& e) {
        throw JsonError(e.what());
    }
}

std::optional<nlohmann::ordered_json> tryParseOrdered(std::string_view text, std::string* error) {
    try {
        return parseOrdered(text);
    } catch (const JsonError& e) {
        // Written on failure only; a successful parse leaves the caller's string untouched.
        if (error) *error = e.what();
        return std::nullopt;
    }
}

}  // namespace engine
