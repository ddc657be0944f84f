/*
 * Table tests for the rich text parser and the colour reader it relies on for its color tags. Each
 * row pairs an input with the exact result, and the loop prints the input when a row fails.
 */
#include "engine/platform/RichText.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr Color kBlack{0, 0, 0, 1}, kYellow{1, 1, 0, 1}, kRed{1, 0, 0, 1};

// The second argument of parseRichText is the colour of text outside any color tag. Closing a tag
// brings back the enclosing style, so "c" in the nested row is red again, not black. A tag that is
// not accepted stays in the text, and its neighbours join it in a single span. An accepted tag
// with nothing inside gives no span.
TEST(RichTextTest, SplitsMarkupIntoStyledSpans) {
    struct Case {
        const char* markup;
        std::vector<RichSpan> spans;
    } cases[] = {
        {"plain", {{"plain", kBlack}}},
        {"Get <color=yellow>100</color> gold", {{"Get ", kBlack}, {"100", kYellow}, {" gold", kBlack}}},
        {"<color=#FF0000>a<color=yellow>b</color>c</color>", {{"a", kRed}, {"b", kYellow}, {"c", kRed}}},
        {"<color=#FF000080>x</color>", {{"x", {1, 0, 0, 128 / 255.0f}}}},
        {"<color=\"red\">x</color>", {{"x", kRed}}},
        {"<b>bold</b> <i>it</i>", {{"bold", kBlack, true}, {" ", kBlack}, {"it", kBlack, false, true}}},
        // Not ours, malformed or unbalanced: shown as typed.
        {"a < b > c", {{"a < b > c", kBlack}}},
        {"<color=nocolour>x</color>", {{"<color=nocolour>x</color>", kBlack}}},
        {"x</color>", {{"x</color>", kBlack}}},
        {"<size=40>x", {{"<size=40>x", kBlack}}},
        {"<color=red>open to the end", {{"open to the end", kRed}}},
        {"<color=red></color>", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(parseRichText(c.markup, kBlack), c.spans) << c.markup;
}

// Names and hex digits are read in either case. Eight digits carry alpha, so "#00000000" is a
// valid transparent colour and must differ from nullopt, which means unreadable. Green is 128, not
// 255, as in the HTML colour names.
TEST(RichTextTest, ReadsColourNamesAndHex) {
    struct Case {
        const char* text;
        std::optional<Color> color;
    } cases[] = {
        {"red", kRed},
        {"Yellow", kYellow},
        {"orange", Color{1, 165 / 255.0f, 0, 1}},
        {"green", Color{0, 128 / 255.0f, 0, 1}},
        {"blue", Color{0, 0, 1, 1}},
        {"white", Color{1, 1, 1, 1}},
        {"black", kBlack},
        {"#ffff00", kYellow},
        {"#00000000", Color{0, 0, 0, 0}},
        {"#12345", std::nullopt},
        {"#GG0000", std::nullopt},
        {"", std::nullopt},
        {"rouge", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseColor(c.text), c.color) << c.text;
}

}  // namespace
}  // namespace engine
