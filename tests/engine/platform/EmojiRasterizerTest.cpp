/*
 * Checks that an emoji sequence becomes one square picture, fitted and centred, and that repeated
 * requests reuse it. The opened fonts are shared by the whole suite, while each test has its own
 * rasterizer and so starts with an empty cache and a count of zero.
 */
#include "engine/platform/EmojiRasterizer.h"

#include <gtest/gtest.h>

#include "PixelTools.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

class EmojiRasterizerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { fonts_ = FontSet::open(); }
    static void TearDownTestSuite() { fonts_.reset(); }
    static std::shared_ptr<FontSet> fonts_;
    EmojiRasterizer emoji{fonts_};
};
std::shared_ptr<FontSet> EmojiRasterizerTest::fonts_;

TEST_F(EmojiRasterizerTest, SequencesBecomeOneColourPictureOfTheAskedSize) {
    log::clearCaptured();
    // Variation selector, new emoji, flag pair, ZWJ family, keycap.
    for (const char* seq : {"🛋️", "🪴", "🇧🇷", "👨‍👩‍👧", "1️⃣"}) {
        SCOPED_TRACE(seq);
        auto s = emoji.render(seq, 96);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->w, 96);
        EXPECT_EQ(s->h, 96);
        const SDL_Rect ink = test::inkBounds(s.get());
        // Fitted: the picture spans most of the square and is centred in it.
        EXPECT_GE(std::max(ink.w, ink.h), 80);
        // 48 is the middle of the 96-pixel square.
        EXPECT_NEAR(ink.x + ink.w / 2.0, 48, 6);
    }
    EXPECT_GT(test::colouredPixels(emoji.render("🪴", 96).get()), 500);
    EXPECT_EQ(log::count("is not a single picture"), 0u);
}

TEST_F(EmojiRasterizerTest, SeveralPicturesAreSqueezedInWithAWarning) {
    log::clearCaptured();
    auto s = emoji.render("🛋️🪴🇧🇷", 64);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->w, 64);
    EXPECT_TRUE(log::contains("is not a single picture", LogLevel::Warning));
}

TEST_F(EmojiRasterizerTest, DrawsEachSequenceAndSizeOnce) {
    auto a = emoji.render("🪴", 48);
    // The same surface comes back, not an equal copy.
    EXPECT_EQ(emoji.render("🪴", 48), a);
    emoji.render("🪴", 64);
    emoji.render("🛋️", 48);
    // Three distinct pairs of sequence and size were drawn; the repeated 48-pixel request added
    // nothing.
    EXPECT_EQ(emoji.rasterizations(), 3u);
    // An empty sequence or a zero size gives null.
    EXPECT_FALSE(emoji.render("", 48));
    EXPECT_FALSE(emoji.render("🪴", 0));
}

}  // namespace
}  // namespace engine
