/*
 * Renders and measures short strings with TextRasterizer and checks the pixels, line counts, sizes
 * and cache counters that come back. The fixture's tests share one FontSet, opened once for the
 * suite, while each test has a rasterizer of its own, so the counts of work done start from zero.
 * render() yields a result whose surface is examined pixel by pixel, and measure() yields only the
 * dimensions. The last two tests go to FontSet directly, for its choice of face and its error when
 * a font file is absent.
 */
#include "engine/platform/TextRasterizer.h"

#include <gtest/gtest.h>

#include "PixelTools.h"
#include "engine/core/Log.h"
#include "engine/platform/Utf8.h"

namespace engine {
namespace {

// gtest constructs a new fixture object for each test, so `text` begins with an empty cache and a
// count of zero, which the exact counts below rely on. SetUpTestSuite runs before the first of
// these objects is built, so fonts_ is already filled when `text` takes it.
class TextRasterizerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { fonts_ = FontSet::open(); }
    static void TearDownTestSuite() { fonts_.reset(); }
    static std::shared_ptr<FontSet> fonts_;
    TextRasterizer text{fonts_};
};
std::shared_ptr<FontSet> TextRasterizerTest::fonts_;

TEST_F(TextRasterizerTest, EveryLanguageOfTheGameDrawsInk) {
    struct Case {
        const char* text;
        FontFace face;  // the face its first letter needs
    } cases[] = {
        {"Settings", FontFace::Sans},
        {"Configurações", FontFace::Sans},
        {"सेटिंग्स", FontFace::Devanagari},
        {"🛋️", FontFace::Emoji},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TextStyle style;
        style.size = 40;
        auto r = text.render(c.text, style);
        // Stops here when there is no surface, because the pixel count needs one; blank text is
        // the case that legitimately has none.
        ASSERT_TRUE(r->surface);
        EXPECT_GT(countOpaquePixels(r->surface.get(), 64), 100);
        EXPECT_EQ(r->lineCount, 1);
        // Only the first code point is looked up, with a space given as the one after it. The sofa
        // must therefore resolve to the emoji face on its own, whatever follows it in the string.
        const auto first = utf8::decode(c.text).front().value;
        EXPECT_EQ(fonts_->faceFor(first, 0x20), c.face);
    }
}

TEST_F(TextRasterizerTest, HindiIsShapedNotDrawnAsMissingGlyphBoxes) {
    TextStyle style;
    style.size = 40;
    // Shaped, the virama joins its consonants: the word is narrower than its
    // letters set one by one with dotted circles for the marks.
    const int shaped = text.measure("सेटिंग्स", style).width;
    // The lower bound keeps an empty or collapsed measurement from passing the comparison further
    // down.
    EXPECT_GT(shaped, 40);
    int loose = 0;
    // Measuring each code point in a call of its own leaves the shaper no neighbours to join, so
    // the sum is the unshaped width.
    for (const char* part : {"स", "े", "ट", "ि", "ं", "ग", "्", "स"}) loose += text.measure(part, style).width;
    EXPECT_LT(shaped, loose);
}

TEST_F(TextRasterizerTest, EmojiKeepTheirColoursAndTextTakesItsColour) {
    TextStyle style;
    style.size = 48;
    style.color = {1, 0, 0, 1};
    auto word = text.render("Red", style);
    auto emoji = text.render("🪴", style);
    ASSERT_TRUE(word->surface && emoji->surface);
    // Every inked pixel of the word is red; the plant is green and brown.
    const Rgba8 p = [&] {
        const SDL_Rect b = test::inkBounds(word->surface.get(), 250);
        for (int y = b.y; y < b.y + b.h; ++y)
            for (int x = b.x; x < b.x + b.w; ++x)
                if (pixelAt(word->surface.get(), x, y).a == 255) return pixelAt(word->surface.get(), x, y);
        return Rgba8{};
    }();
    EXPECT_EQ(p, (Rgba8{255, 0, 0, 255}));
    EXPECT_GT(test::colouredPixels(emoji->surface.get()), 200);
    // The emoji sits in the line like a letter of that size.
    EXPECT_LE(emoji->surface->h, 70);
}

TEST_F(TextRasterizerTest, ColourTagsColourTheirPartOnly) {
    TextStyle style;
    style.size = 40;
    style.color = {0, 0, 0, 1};
    auto r = text.render("MM <color=yellow>MM</color>", style);
    ASSERT_TRUE(r->surface);
    const SDL_Surface* s = r->surface.get();
    // Returns the first fully opaque pixel in columns x0 up to but not including x1.
    auto solidIn = [&](int x0, int x1) {
        for (int y = 0; y < s->h; ++y)
            for (int x = x0; x < x1; ++x)
                if (pixelAt(s, x, y).a == 255) return pixelAt(s, x, y);
        return Rgba8{};
    };
    // The line is two equal pairs of M around a space, so the left third lies in the untagged pair
    // and the right third in the tagged one. The middle, where the colour changes, is not sampled.
    EXPECT_EQ(solidIn(0, s->w / 3), (Rgba8{0, 0, 0, 255}));
    EXPECT_EQ(solidIn(s->w * 2 / 3, s->w), (Rgba8{255, 255, 0, 255}));
}

TEST_F(TextRasterizerTest, UnchangedTextIsNotRasterisedAgain) {
    TextStyle style;
    style.size = 30;
    auto first = text.render("Level 12", style);
    auto again = text.render("Level 12", style);
    EXPECT_EQ(text.rasterizations(), 1u);
    // Equality here means the same result object, not just equal pixels.
    EXPECT_EQ(first, again);

    // Each input of the look is part of the key.
    TextStyle coloured = style;
    coloured.color = {0, 0, 1, 1};
    TextStyle wrapped = style;
    wrapped.boxWidth = 60;
    wrapped.wrap = true;
    TextStyle bigger = style;
    bigger.size = 31;
    TextStyle bold = style;
    bold.bold = true;
    for (const TextStyle* s : {&coloured, &wrapped, &bigger, &bold}) text.render("Level 12", *s);
    text.render("Level 13", style);
    // One for the first look, four for the changed styles and one for "Level 13" make six.
    EXPECT_EQ(text.rasterizations(), 6u);

    // A fade only changes alpha, which the drawer applies.
    TextStyle faded = style;
    faded.color.a = 0.25f;
    EXPECT_EQ(text.render("Level 12", faded), first);
    EXPECT_EQ(text.rasterizations(), 6u);
}

TEST_F(TextRasterizerTest, TheCacheForgetsTheLeastRecentlyUsedText) {
    TextRasterizer small(fonts_, 2);
    TextStyle style;
    small.render("a", style);
    small.render("b", style);
    small.render("a", style);  // "b" is now the oldest
    small.render("c", style);
    // a, b and c were rasterised once each, three in all, since the second "a" was a hit. Asking
    // for "a" again must leave the count at 3, while "b" was pushed out by "c" and has to be drawn
    // anew, which makes 4.
    EXPECT_EQ(small.cacheSize(), 2u);
    small.render("a", style);
    EXPECT_EQ(small.rasterizations(), 3u);
    small.render("b", style);
    EXPECT_EQ(small.rasterizations(), 4u);
}

TEST_F(TextRasterizerTest, WrapsToTheBoxWidthOnlyBetweenWords) {
    TextStyle style;
    style.size = 32;
    style.boxWidth = 220;
    style.wrap = true;
    auto r = text.render("Drag every sticker to its place before the time runs out", style);
    EXPECT_GE(r->lineCount, 3);
    // width is that of the box even when the lines are narrower; contentWidth is the extent of the
    // text itself.
    EXPECT_EQ(r->width, 220);
    EXPECT_LE(r->contentWidth, 220);

    // A word wider than the box stays whole and overflows: no "Pula" / "r".
    auto word = text.render("Supercalifragilisticexpialidocious", style);
    EXPECT_EQ(word->lineCount, 1);
    EXPECT_GT(word->contentWidth, 220);
    // Three lines means one per word. A break inside "Pular", which is too wide for 60, would give
    // a fourth.
    EXPECT_EQ(text.measure("Pular as salas", [&] {
                  TextStyle narrow = style;
                  narrow.boxWidth = 60;
                  return narrow;
              }()).lineCount, 3);

    // boxWidth stays at 220, so this shows that the width alone does not break lines.
    style.wrap = false;
    auto one = text.render("Drag every sticker to its place before the time runs out", style);
    EXPECT_EQ(one->lineCount, 1);
    EXPECT_GT(one->contentWidth, 220);
}

TEST_F(TextRasterizerTest, BestFitTakesTheLargestSizeThatFitsTheBox) {
    struct Case {
        const char* text;
        int boxWidth, boxHeight;
        bool wrap;
    };
    for (Case c : {Case{"Habitaciones", 200, 80, true}, Case{"Pular", 90, 60, false},
                   Case{"Drag every sticker to its place", 300, 140, true}, Case{"OK", 400, 200, true}}) {
        SCOPED_TRACE(c.text);
        TextStyle style;
        style.boxWidth = c.boxWidth;
        style.boxHeight = c.boxHeight;
        style.wrap = c.wrap;
        const int size = text.fitSize(c.text, style, 8, 60);
        style.size = size;
        EXPECT_TRUE(TextRasterizer::fitsBox(text.measure(c.text, style), style)) << size;
        // A fitting size is the largest only if the next one up fails. At 60, the top of the
        // allowed range, there is no next size to try.
        if (size < 60) {
            style.size = size + 1;
            EXPECT_FALSE(TextRasterizer::fitsBox(text.measure(c.text, style), style)) << size;
        }
    }
    // Nothing fits: the smallest size, which the layout check then reports.
    TextStyle tiny;
    tiny.boxWidth = 10;
    tiny.boxHeight = 10;
    // The lower bound comes back even though it does not fit, so a caller cannot take the result
    // as proof of a fit.
    EXPECT_EQ(text.fitSize("Habitaciones", tiny, 12, 40), 12);
}

TEST_F(TextRasterizerTest, NewlinesAndLineSpacingSetTheHeight) {
    TextStyle style;
    style.size = 30;
    const auto one = text.measure("Gold", style);
    const auto two = text.measure("Gold\nGold", style);
    EXPECT_EQ(two.lineCount, 2);
    EXPECT_NEAR(two.height, 2 * one.height, 1);
    style.lineSpacing = 1.5f;
    // Spacing scales each line, the last included: 2 lines x 1.5 = 3 line heights. Applied only
    // between the lines it would give 2.5.
    EXPECT_NEAR(text.measure("Gold\nGold", style).height, 3 * one.height, 2);
}

TEST_F(TextRasterizerTest, AlignsInsideTheBox) {
    struct Case {
        TextAlignH h;
        TextAlignV v;
        int column, row;  // which third of the box holds the ink
    } cases[] = {
        {TextAlignH::Left, TextAlignV::Top, 0, 0},     {TextAlignH::Center, TextAlignV::Top, 1, 0},
        {TextAlignH::Right, TextAlignV::Top, 2, 0},    {TextAlignH::Left, TextAlignV::Middle, 0, 1},
        {TextAlignH::Center, TextAlignV::Middle, 1, 1}, {TextAlignH::Right, TextAlignV::Middle, 2, 1},
        {TextAlignH::Left, TextAlignV::Bottom, 0, 2},  {TextAlignH::Center, TextAlignV::Bottom, 1, 2},
        {TextAlignH::Right, TextAlignV::Bottom, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.h) << "," << int(c.v));
        TextStyle style;
        style.size = 24;
        style.boxWidth = 600;
        style.boxHeight = 300;
        style.alignH = c.h;
        style.alignV = c.v;
        auto r = text.render("OK", style);
        ASSERT_TRUE(r->surface);
        EXPECT_EQ(r->width, 600);
        EXPECT_EQ(r->height, 300);
        const SDL_Rect ink = test::inkBounds(r->surface.get());
        // The thirds are 200 wide and 100 high, and integer division turns the centre of the ink
        // into a cell: ink centred at x = 300 gives 300 / 200 = 1, the middle column.
        EXPECT_EQ((ink.x + ink.w / 2) / 200, c.column);
        EXPECT_EQ((ink.y + ink.h / 2) / 100, c.row);
    }
}

TEST_F(TextRasterizerTest, ContentOverflowingTheBoxStaysVisible) {
    TextStyle style;
    style.size = 32;
    style.boxWidth = 40;
    style.boxHeight = 20;
    style.alignH = TextAlignH::Center;
    style.alignV = TextAlignV::Middle;
    auto r = text.render("Congratulations", style);
    // The surface grows to hold the overflowing text, and boxX and boxY then tell where the box's
    // corner lies inside it.
    EXPECT_GT(r->width, 40);
    EXPECT_GT(r->boxX, 0);
    EXPECT_GT(r->boxY, 0);
    // The box stays centred on the content.
    EXPECT_NEAR(r->boxX + 20, r->width / 2.0, 1);
}

TEST_F(TextRasterizerTest, BlankTextDrawsNothing) {
    TextStyle style;
    for (const char* t : {"", "   ", "\n"}) {
        auto r = text.render(t, style);
        // The result itself is still returned; only its surface is null, so users must test the
        // surface before drawing.
        EXPECT_FALSE(r->surface) << '"' << t << '"';
    }
    EXPECT_EQ(text.rasterizations(), 0u);
}

TEST(FontSetTest, PicksAFontPerCodepoint) {
    auto fonts = FontSet::open();
    struct Case {
        // `next` is the code point that follows in the text, 0 for none; it can change the face,
        // as the two 0x263A rows show.
        char32_t cp, next;
        FontFace face;
    } cases[] = {
        {U'A', 0, FontFace::Sans},
        {U'ç', 0, FontFace::Sans},
        {U'स', 0, FontFace::Devanagari},
        {0x1F6CB, 0xFE0F, FontFace::Emoji},     // couch
        {0x1F600, 0, FontFace::Emoji},          // DejaVu has a plain one; the colour one wins
        {0x263A, 0, FontFace::Sans},            // text presentation by default
        {0x263A, 0xFE0F, FontFace::Emoji},      // ... unless VS16 asks for the emoji
        {0x1F1E7, 0x1F1F7, FontFace::Emoji},    // flag letters
    };
    for (const auto& c : cases) EXPECT_EQ(fonts->faceFor(c.cp, c.next), c.face) << std::hex << unsigned(c.cp);
}

TEST(FontSetTest, AMissingFontNamesItsPackage) {
    // Drops earlier messages, so the one looked for at the end must come from this open().
    log::clearCaptured();
    FontPaths paths;
    // The other paths keep their defaults, so the failure is about this font.
    paths.devanagari = "/nonexistent/Lohit-Devanagari.ttf";
    try {
        FontSet::open(paths);
        FAIL() << "no error";
    } catch (const FontError& e) {
        EXPECT_NE(std::string(e.what()).find("fonts-lohit-deva"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("/nonexistent/Lohit-Devanagari.ttf"), std::string::npos);
    }
    // The failure has to be logged as well as thrown.
    EXPECT_TRUE(log::contains("fonts-lohit-deva", LogLevel::Error));
}

}  // namespace
}  // namespace engine
