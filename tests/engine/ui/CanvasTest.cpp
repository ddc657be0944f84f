// Canvas units against screen pixels, through the camera.
#include <gtest/gtest.h>

#include "UiFixture.h"

namespace engine::test {
namespace {

// Checks the mapping between canvas units and screen pixels at three levels: the size and scale
// factor the scaler picks for a screen, the conversion of points in both directions, and the
// routing of taps to an image. Each test sets up a screen and canvas through the fixture, then
// steps a frame so that the canvas is fitted before anything is read. Expected values are worked
// out from a 1080x1920 reference resolution.
class Canvases : public UiFixture {};

TEST_F(Canvases, TheScalerFitsTheReferenceResolutionToTheScreen) {
    struct Case {
        int w, h;
        float match;
        Vec2 canvasSize;
        float factor;
        CanvasScaler::ScreenMatchMode mode = CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
    };
    using Mode = CanvasScaler::ScreenMatchMode;
    // The factor is a ratio of screen to reference, and the canvas size is the screen divided by
    // it. For 1536x2048 the ratios are 1.422 by width and 1.067 by height: Expand takes the
    // smaller, giving 1536 / 1.067 = 1440 units across, and Shrink the larger, giving 2048 / 1.422
    // = 1440 units up.
    const Case cases[] = {
        {1080, 1920, 0, {1080, 1920}, 1},
        {720, 1280, 0, {1080, 1920}, 2.0f / 3},
        {1080, 2400, 0, {1080, 2400}, 1},        // matching width: taller canvas
        {1080, 2400, 1, {864, 1920}, 1.25f},     // matching height: narrower
        // Expand keeps the whole reference inside: a tablet gets a wider canvas, a tall phone a taller one.
        {1536, 2048, 0, {1440, 1920}, 2048.0f / 1920, Mode::Expand},
        {1080, 2340, 0, {1080, 2340}, 1, Mode::Expand},
        {1536, 2048, 0, {1080, 1440}, 1536.0f / 1080, Mode::Shrink},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " match " << c.match << " mode " << int(c.mode));
        useScreen(c.w, c.h);
        GameObject& go = makeCanvas("Canvas");
        go.getComponent<CanvasScaler>()->matchWidthOrHeight = c.match;
        go.getComponent<CanvasScaler>()->screenMatchMode = c.mode;
        // The fit happens during a frame, so match and mode have to be set before this step.
        step();
        auto* canvas = go.getComponent<Canvas>();
        EXPECT_NEAR(go.transform().size().x, c.canvasSize.x, 0.01);
        EXPECT_NEAR(go.transform().size().y, c.canvasSize.y, 0.01);
        EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-4);
        // The canvas covers exactly what the camera shows.
        Rect world = go.transform().worldRect();
        const float halfH = Camera::main().orthographicSize;
        EXPECT_NEAR(world.height, 2 * halfH, 1e-3);
        EXPECT_NEAR(world.width, 2 * halfH * c.w / c.h, 1e-3);
        EXPECT_NEAR(world.center().x, Camera::main().position.x, 1e-4);
        // Destruction completes at the end of a frame; the step below keeps this canvas out of the
        // next case.
        destroy(&go);
        step();
    }
}

TEST_F(Canvases, ScreenPointsConvertIntoARectanglesOwnSpace) {
    useScreen(720, 1280);
    Camera::main().position = {3, -2, -10};  // the canvas follows the camera
    GameObject& canvasGo = makeCanvas("Canvas");
    GameObject& box = rect("Box", canvasGo, {100, 200}, {200, 100});
    // The anchored position places the pivot, so the box now spans x 100..300 and y 200..300 from
    // the canvas centre.
    box.transform().setPivot({0, 0});
    step();

    const float f = 2.0f / 3;  // pixels per canvas unit
    struct Case {
        Vec2 screen;
        Vec2 local;
    };
    const Case cases[] = {
        {{360 + 100 * f, 640 + 200 * f}, {0, 0}},      // the pivot (lower-left corner)
        {{360 + 300 * f, 640 + 300 * f}, {200, 100}},  // the upper-right corner
        {{360, 640}, {-100, -200}},                     // the screen centre
    };
    for (const auto& c : cases) {
        Vec2 local;
        ASSERT_TRUE(RectTransformUtility::screenPointToLocalPointInRectangle(box.transform(), c.screen, local));
        EXPECT_NEAR(local.x, c.local.x, 0.01);
        EXPECT_NEAR(local.y, c.local.y, 0.01);
    }
    EXPECT_TRUE(RectTransformUtility::rectangleContainsScreenPoint(box.transform(), {360 + 150 * f, 640 + 250 * f}));
    EXPECT_FALSE(RectTransformUtility::rectangleContainsScreenPoint(box.transform(), {360, 640}));

    auto* canvas = canvasGo.getComponent<Canvas>();
    // Canvas points count from the screen centre: 30 * f is 20 pixels right of 360, which is 30
    // units.
    Vec2 c = canvas->screenToCanvas({360 + 30 * f, 640 - 90 * f});
    EXPECT_NEAR(c.x, 30, 0.01);
    EXPECT_NEAR(c.y, -90, 0.01);
    Vec2 back = canvas->canvasToScreen(c);
    EXPECT_NEAR(back.x, 360 + 30 * f, 0.01);
    EXPECT_NEAR(back.y, 640 - 90 * f, 0.01);
}

TEST_F(Canvases, HitsFollowTheCanvasWhenTheScreenChanges) {
    makeEventSystem();
    GameObject& canvas = makeCanvas("Canvas");
    image("Corner", canvas, {400, 800}, {100, 100}).addComponent<Probe>(&events);
    tap(0, {540 + 400, 960 + 800});
    ASSERT_EQ(events.size(), 3u);

    events.clear();
    // The image's centre at (400, 800) units now lies (200, 400) pixels from the screen centre.
    useScreen(540, 960);  // half the pixels: the canvas scales by one half
    step(30);
    tap(0, {270 + 200, 480 + 400});
    EXPECT_EQ(events, (std::vector<std::string>{"down:Corner", "up:Corner", "click:Corner#1"}));
}

}  // namespace
}  // namespace engine::test
