#include "engine/json/Tree.h"

#include <string>

namespace engine {

namespace {

template <class Json>
Json parseLimited(std::string_view text, bool allowComments) {
    const typename Json::parser_callback_t limit = [](int depth, nlohmann::json::parse_event_t event, Json&) {
        if ((event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start) &&
            depth >= kMaxJsonDepth)
            throw JsonError("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        return true;
    };
    try {
        return Json::parse(text, limit, true, allowComments);
    } catch (const nlohmann::json::exception& e) {
        throw JsonError(e.what());
    }
}

}  // namespace

nlohmann::json parseJson(std::string_view text, bool allowComments) {
    return parseLimited<nlohmann::json>(text, allowComments);
}

nlohmann::ordered_json parseOrdered(std::string_view text) {
    return parseLimited<nlohmann::ordered_json>(text, false);
}

std::optional<nlohmann::ordered_json> tryParseOrdered(std::string_view text, std::string* error) {
    try {
        return parseOrdered(text);
    } catch (const JsonError& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

}  // namespace engine
