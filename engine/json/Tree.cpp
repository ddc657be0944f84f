#include "engine/json/Tree.h"

#include <array>
#include <string>

namespace engine {

namespace {

// The nesting limit is checked by one pass over the text before parsing: the
// parser's per-value callback would cost more than the parse itself on our
// larger scenes. Brackets inside strings and comments do not count. The pass
// runs on every scene at start-up, so its inner loops skip plain characters
// by table: outside strings up to a quote, a bracket or a slash; inside, up
// to a quote or a backslash.
struct DepthStops {
    std::array<bool, 256> outside{}, inside{};
};
constexpr DepthStops kDepthStops = [] {
    DepthStops s;
    for (unsigned char c : {'"', '[', '{', ']', '}', '/'}) s.outside[c] = true;
    for (unsigned char c : {'"', '\\'}) s.inside[c] = true;
    return s;
}();

void checkDepth(std::string_view text, bool allowComments) {
    const char* p = text.data();
    const char* const end = p + text.size();
    const auto skip = [&](const std::array<bool, 256>& stops) {
        while (p != end && !stops[static_cast<unsigned char>(*p)]) ++p;
    };
    int depth = 0;
    for (; (skip(kDepthStops.outside), p != end); ++p) {
        switch (*p) {
            case '"':
                // To the closing quote; a backslash takes the character after it.
                for (++p; (skip(kDepthStops.inside), p != end) && *p == '\\'; ++p)
                    if (++p == end) return;
                if (p == end) return;
                break;
            case '[':
            case '{':
                if (++depth > kMaxJsonDepth)
                    throw JsonError("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
                break;
            case ']':
            case '}': --depth; break;
            case '/': {
                if (!allowComments || end - p < 2) break;
                const std::string_view rest(p, static_cast<std::size_t>(end - p));
                std::size_t last;  // the comment's last character
                if (p[1] == '/') last = rest.find('\n');
                else if (p[1] == '*') last = rest.find("*/", 2);
                else break;
                if (last == std::string_view::npos) return;  // it runs to the end
                p += p[1] == '*' ? last + 1 : last;
                break;
            }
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
        // Written on failure only; a successful parse leaves the caller's string untouched.
        if (error) *error = e.what();
        return std::nullopt;
    }
}

}  // namespace engine
