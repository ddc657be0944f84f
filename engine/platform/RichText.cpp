/*
 * Turns a markup string into runs of text that share one colour and style, and colour text into a
 * Color. parseRichText walks the string once; at a '<' it asks readTag what stands there, and
 * readTag hands the value of a colour tag to parseColor. A tag that applies changes the open-tag
 * state and drops out of the result, while other characters collect in a buffer that is flushed as
 * a span before that state changes.
 */
#include "engine/platform/RichText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace engine {
namespace {

struct NamedColor {
    std::string_view name;
    unsigned rgb;
};
// The markup's colour names and their values.
constexpr std::array<NamedColor, 22> kNamed{{
    {"aqua", 0x00ffff},     {"black", 0x000000},   {"blue", 0x0000ff},   {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},     {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff}, {"green", 0x008000},
    {"grey", 0x808080},     {"gray", 0x808080},    {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff},  {"maroon", 0x800000},  {"navy", 0x000080},   {"olive", 0x808000},
    {"orange", 0xffa500},   {"purple", 0x800080},  {"red", 0xff0000},    {"silver", 0xc0c0c0},
    {"white", 0xffffff},    {"yellow", 0xffff00},
}};

// Gives 0 to 15, or -1 for any other character, which parseColor turns into a refusal.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool iequals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values, so each char goes through unsigned char
               // first.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

struct Style {
    Color color;
    bool bold, italic;
};

enum class TagKind { None, Color, ColorEnd, Bold, BoldEnd, Italic, ItalicEnd };

struct Tag {
    TagKind kind = TagKind::None;
    Color color;
    std::size_t length = 0;
};

// The tag starting at text[0] == '<', or None when it is not a tag we know.
Tag readTag(std::string_view text) {
    // The first '>' ends the tag. In "x < y" followed by a bold tag, the first '<' gets a body no
    // name matches and stays text; the caller then moves on by one character and still finds the
    // bold tag.
    const std::size_t close = text.find('>');
    if (close == std::string_view::npos) return {};
    const std::string_view body = text.substr(1, close - 1);
    Tag t;
    t.length = close + 1;
    if (iequals(body, "b")) t.kind = TagKind::Bold;
    else if (iequals(body, "/b")) t.kind = TagKind::BoldEnd;
    else if (iequals(body, "i")) t.kind = TagKind::Italic;
    else if (iequals(body, "/i")) t.kind = TagKind::ItalicEnd;
    else if (iequals(body, "/color")) t.kind = TagKind::ColorEnd;
    else if (body.size() > 6 && iequals(body.substr(0, 6), "color=")) {
        std::string_view value = body.substr(6);
        // The size check keeps a lone quote character from counting as its own partner.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        const auto c = parseColor(value);
        if (!c) return {};
        t.kind = TagKind::Color;
        t.color = *c;
    }
    return t;
}

}  // namespace

std::optional<Color> parseColor(std::string_view text) {
    if (!text.empty() && text.front() == '#') {
        const std::string_view hex = text.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        // Alpha starts at 1 for the six-digit form: "#ff8000" fills the first three entries with
        // 1, 128/255 and 0.
        float v[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < hex.size(); i += 2) {
            const int hi = hexDigit(hex[i]), lo = hexDigit(hex[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            v[i / 2] = (hi * 16 + lo) / 255.0f;
        }
        return Color{v[0], v[1], v[2], v[3]};
    }
    for (const auto& n : kNamed)
        if (iequals(n.name, text))
            return Color{((n.rgb >> 16) & 0xff) / 255.0f, ((n.rgb >> 8) & 0xff) / 255.0f, (n.rgb & 0xff) / 255.0f, 1};
    return std::nullopt;
}

std::vector<RichSpan> parseRichText(std::string_view markup, Color base, bool bold, bool italic) {
    std::vector<RichSpan> spans;
    std::vector<Color> colors;       // open <color> tags, innermost last
    // Depths rather than flags, so closing an inner bold tag leaves an outer one in force.
    // Separate state per kind also lets bold, italic and colour tags overlap without being
    // properly nested.
    int boldDepth = 0, italicDepth = 0;
    std::string pending;
    auto current = [&] {
        return Style{colors.empty() ? base : colors.back(), bold || boldDepth > 0, italic || italicDepth > 0};
    };
    // The style the buffered characters were read under, which flush needs after the text has been
    // collected.
    Style pendingStyle = current();
    auto flush = [&] {
        if (pending.empty()) return;
        // Tags that change nothing must not split the text: "a", an empty bold pair and "b" end up
        // as the single span "ab".
        if (!spans.empty() && spans.back().color == pendingStyle.color && spans.back().bold == pendingStyle.bold &&
            spans.back().italic == pendingStyle.italic) {
            spans.back().text += pending;
        } else {
            spans.push_back({std::move(pending), pendingStyle.color, pendingStyle.bold, pendingStyle.italic});
        }
        // A moved-from string has unspecified content, so it is cleared before it is filled again.
        pending.clear();
    };

    std::size_t i = 0;
    while (i < markup.size()) {
        if (markup[i] == '<') {
            const Tag tag = readTag(markup.substr(i));
            // A closing tag with nothing open is text, like any unknown tag.
            const bool applies = tag.kind == TagKind::Color || tag.kind == TagKind::Bold ||
                                 tag.kind == TagKind::Italic || (tag.kind == TagKind::ColorEnd && !colors.empty()) ||
                                 (tag.kind == TagKind::BoldEnd && boldDepth > 0) ||
                                 (tag.kind == TagKind::ItalicEnd && italicDepth > 0);
            if (applies) {
                // The text so far belongs to the old style, so it goes out before the tag takes
                // effect.
                flush();
                switch (tag.kind) {
                    case TagKind::Color: colors.push_back(tag.color); break;
                    case TagKind::ColorEnd: colors.pop_back(); break;
                    case TagKind::Bold: ++boldDepth; break;
                    case TagKind::BoldEnd: --boldDepth; break;
                    case TagKind::Italic: ++italicDepth; break;
                    case TagKind::ItalicEnd: --italicDepth; break;
                    case TagKind::None: break;
                }
                pendingStyle = current();
                i += tag.length;
                continue;
            }
        }
        pending += markup[i++];
    }
    flush();
    return spans;
}

}  // namespace engine
