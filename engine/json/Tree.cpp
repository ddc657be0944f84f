#include "engine/json/Tree.h"

#include <string>

namespace engine {

namespace {

// The nesting limit is checked by one pass over the text before parsing: the
// parser's per-value callback would cost more than the parse itself on our
// larger scenes. Brackets inside strings and comments do not count.
void checkDepth(std::string_view text, bool allowComments) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{':
                if (++depth > kMaxJsonDepth)
                    throw JsonError("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
                break;
            case ']':
            case '}': --depth; break;
            case '/':
                if (!allowComments || i + 1 >= text.size()) break;
                if (text[i + 1] == '/') {
                    const std::size_t end = text.find('\n', i);
                    i = end == std::string_view::npos ? text.size() : end;
                } else if (text[i + 1] == '*') {
                    const std::size_t end = text.find("*/", i + 2);
                    i = end == std::string_view::npos ? text.size() : end + 1;
                }
                break;
            default: break;
        }
    }
}

template <class Json>
Json parseLimited(std::string_view text, bool allowComments) {
    checkDepth(text, allowComments);
    try {
        return Json::parse(text, nullptr, true, allowComments);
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
