/*
 * Rasterises shapes into surfaces and probes single pixels, reads shape descriptions from text,
 * and counts how often the caching ShapeRasterizer really draws. The probes sit well inside or
 * outside an edge, so smoothed edge pixels do not decide them.
 */
#include "engine/platform/ShapeRasterizer.h"

#include <gtest/gtest.h>

#include <numbers>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1};

TEST(ShapeRasterizerTest, RoundedRectangleHasRoundCornersAndItsBorder) {
    ShapeSpec s;
    s.outline = ShapeOutline::RoundedRect;
    s.color = kWhite;
    s.radius = 20;
    s.borderWidth = 4;
    s.borderColor = kRed;
    auto surf = rasterizeShape(s, 120, 80);
    ASSERT_TRUE(surf);
    EXPECT_EQ(pixelAt(surf.get(), 0, 0).a, 0);        // cut corner
    // The corner circle has its centre at (20, 20) and radius 20. The middle of pixel (4, 4) is
    // 15.5 away on both axes, about 21.9 in all, so it lies outside.
    EXPECT_EQ(pixelAt(surf.get(), 4, 4).a, 0);
    EXPECT_EQ(pixelAt(surf.get(), 60, 1), toRgba8(kRed));  // the border along the top
    EXPECT_EQ(pixelAt(surf.get(), 1, 40), toRgba8(kRed));
    EXPECT_EQ(pixelAt(surf.get(), 60, 40), toRgba8(kWhite));
    EXPECT_EQ(pixelAt(surf.get(), 119, 40), toRgba8(kRed));
}

TEST(ShapeRasterizerTest, CircleCoversItsArea) {
    ShapeSpec s;
    s.outline = ShapeOutline::Ellipse;
    s.color = kBlue;
    auto surf = rasterizeShape(s, 100, 100);
    ASSERT_TRUE(surf);
    EXPECT_EQ(pixelAt(surf.get(), 2, 2).a, 0);
    EXPECT_EQ(pixelAt(surf.get(), 50, 50), toRgba8(kBlue));
    // The area is pi * 50 * 50, about 7854 pixels. Counting those above half alpha evens out the
    // smoothed rim, and 60 allows an error under one percent.
    EXPECT_NEAR(countOpaquePixels(surf.get(), 127), std::numbers::pi * 50 * 50, 60);
}

TEST(ShapeRasterizerTest, GradientsRunFromTheFirstColourToTheSecond) {
    struct Case {
        ShapeFill fill;
        int x0, y0, x1, y1;  // the first colour's end, the second's
    } cases[] = {
        {ShapeFill::VerticalGradient, 32, 0, 32, 63},
        {ShapeFill::HorizontalGradient, 0, 32, 63, 32},
    };
    for (const auto& c : cases) {
        ShapeSpec s;
        s.fill = c.fill;
        s.color = kRed;
        s.color2 = kBlue;
        auto surf = rasterizeShape(s, 64, 64);
        const Rgba8 a = pixelAt(surf.get(), c.x0, c.y0), b = pixelAt(surf.get(), c.x1, c.y1);
        // The end pixels are half a pixel inside the gradient: 0.5 / 64 is about 0.008, which
        // leaves red near 253 and blue near 2. Hence limits of 250 and 5 and not exact colours.
        EXPECT_GT(a.r, 250);
        EXPECT_LT(a.b, 5);
        EXPECT_GT(b.b, 250);
        EXPECT_LT(b.r, 5);
        const Rgba8 mid = pixelAt(surf.get(), 32, 32);
        // Pixel 32 is just past the middle: 32.5 / 64 = 0.508, so red is about 125 and blue about
        // 130.
        EXPECT_NEAR(mid.r, 125, 5);
        EXPECT_NEAR(mid.b, 130, 5);
    }
}

TEST(ShapeRasterizerTest, ReadsTheShapeWordsOfContentData) {
    // The two colours and the radius come from the arguments; the text supplies the outline, fill
    // and border.
    const auto rounded = parseShapeSource("rounded;vgradient;border=3;border-color=#00FF00", kRed, kBlue, 12);
    ASSERT_TRUE(rounded);
    EXPECT_EQ(rounded->outline, ShapeOutline::RoundedRect);
    EXPECT_EQ(rounded->fill, ShapeFill::VerticalGradient);
    EXPECT_EQ(rounded->radius, 12);
    EXPECT_EQ(rounded->borderWidth, 3);
    EXPECT_EQ(rounded->borderColor, (Color{0, 1, 0, 1}));
    EXPECT_EQ(rounded->color, kRed);
    EXPECT_EQ(rounded->color2, kBlue);

    const auto circle = parseShapeSource("circle yellow");
    // A colour word in the text sets the fill colour when no colours are passed.
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->outline, ShapeOutline::Ellipse);
    EXPECT_EQ(circle->color, (Color{1, 1, 0, 1}));

    log::clearCaptured();
    // An empty text, an unknown outline, a negative border and an unknown word: each must give no
    // shape and exactly one log entry.
    for (const char* badSource : {"", "hexagon", "rect;border=-1", "rounded;sparkle"})
        EXPECT_FALSE(parseShapeSource(badSource)) << badSource;
    EXPECT_EQ(log::count("Shape \""), 4u);
}

TEST(ShapeRasterizerTest, CachesPerShapeAndSize) {
    ShapeRasterizer shapes;
    ShapeSpec s;
    auto a = shapes.render(s, 10, 10);
    // Equal pointers mean the cached surface is handed out again. Size and every changed field
    // must count as a new key: the first draw, the 11 wide one and the one with radius 3 make
    // three. A zero width gives no surface.
    EXPECT_EQ(shapes.render(s, 10, 10), a);
    shapes.render(s, 11, 10);
    s.radius = 3;
    shapes.render(s, 10, 10);
    EXPECT_EQ(shapes.rasterizations(), 3u);
    EXPECT_FALSE(shapes.render(s, 0, 10));
}

}  // namespace
}  // namespace engine
