/*
 * Checks the easing curves first as plain functions of t, then as the ease of real tweens stepped
 * by the engine. The second part is needed because a tween must land on the exact end value,
 * whatever rounding its curve brings.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TweenFixture.h"
#include "engine/tween/Ease.h"

namespace engine::test {
namespace {

TEST(EaseTest, EveryCurveHitsItsEndsExactlyAndItsMidpoint) {
    struct Case {
        Ease ease;
        double mid;  // value at t = 0.5
    };
    const double s = 1.70158;
    // The Back curves leave the 0 to 1 range: at 0.5 InBack gives about -0.088 and OutBack about
    // 1.088. OutExpo is divided by 1 - 2^-10 so that it reaches 1, which puts its midpoint near
    // 0.9697.
    const Case cases[] = {
        {Ease::Linear, 0.5},
        {Ease::InQuad, 0.25},
        {Ease::OutQuad, 0.75},
        {Ease::OutExpo, (1 - std::pow(2.0, -5)) / (1 - std::pow(2.0, -10))},
        {Ease::InBack, 0.25 * (0.5 * (s + 1) - s)},
        {Ease::OutBack, 1 + (s + 1) * -0.125 + s * 0.25},
        {Ease::InOutSine, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ease::name(c.ease));
        EXPECT_EQ(ease::evaluate(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(ease::evaluate(c.ease, 1.0f), 1.0f);
        EXPECT_NEAR(ease::evaluate(c.ease, 0.5f), c.mid, 1e-6);
        // Times outside 0 to 1 are held at the ends.
        EXPECT_EQ(ease::evaluate(c.ease, -0.2f), 0.0f);
        EXPECT_EQ(ease::evaluate(c.ease, 1.3f), 1.0f);
        // Just before the end it is already within a hair of 1 (the plain
        // exponential curve would still be 0.001 short).
        EXPECT_NEAR(ease::evaluate(c.ease, 0.99999f), 1.0, 1e-4);
        EXPECT_EQ(ease::parse(ease::name(c.ease)), c.ease);
    }
    EXPECT_EQ(ease::parse("outexpo"), Ease::OutExpo);
    EXPECT_FALSE(ease::parse("Bounce"));
}

class EasedTweenTest : public TweenFixture {};

TEST_F(EasedTweenTest, EveryEaseLandsExactlyOnTheEndValue) {
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::OutExpo, Ease::InBack, Ease::OutBack,
                   Ease::InOutSine}) {
        SCOPED_TRACE(ease::name(e));
        auto& go = object("A", {0.1f, 0, 0});
        tween::move(go.transform(), {0.7f, 0, 0}, 0.3f).setEase(e);
        // 17 frames are 283339 us, short of 0.3 s; the 18th brings 300006 us and must finish the
        // move.
        step(17);
        EXPECT_NE(x(go), 0.7f);
        step(1);
        EXPECT_EQ(x(go), 0.7f);
        destroy(&go);
        step();
    }
}

TEST_F(EasedTweenTest, DefaultEaseIsOutQuad) {
    auto& go = object("A");
    tween::move(go.transform(), {10, 0, 0}, 1.0f);
    // Half the time gives 0.75 on OutQuad, so 7.5; a linear default would give 5.
    step(5, 100'000);
    EXPECT_NEAR(x(go), 7.5f, 1e-4);
}

}  // namespace
}  // namespace engine::test
