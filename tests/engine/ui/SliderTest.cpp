// Slider values: clamping, whole numbers, notification only on real change,
// and values from pointers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Slider.h"

namespace engine::test {
namespace {

class Sliders : public UiFixture {};

TEST_F(Sliders, ValueChangedFiresOnlyWhenTheStoredValueChanges) {
    auto& s = GameObject::create("Bar").addComponent<Slider>();
    s.setMaxValue(100);
    std::vector<float> seen;
    s.onValueChanged.addListener([&](float v) { seen.push_back(v); });

    struct Step {
        const char* what;
        std::function<void()> act;
        float value;
        std::vector<float> fired;
    };
    // The steps run in order on one slider, and each depends on the value left by the one before.
    // Switching to whole numbers at 40 changes nothing, so only the rounded 33 is reported.
    // Lowering the maximum to 20 then pulls 33 down and notifies, and half of that new range is
    // 10.
    const Step steps[] = {
        {"set 50", [&] { s.setValue(50); }, 50, {50}},
        {"set 50 again", [&] { s.setValue(50); }, 50, {}},
        {"above max clamps", [&] { s.setValue(150); }, 100, {100}},
        {"above max again", [&] { s.setValue(120); }, 100, {}},
        {"below min clamps", [&] { s.setValue(-5); }, 0, {0}},
        {"silent set", [&] { s.setValueWithoutNotify(40); }, 40, {}},
        {"whole numbers round", [&] { s.setWholeNumbers(true); s.setValue(33.4f); }, 33, {33}},
        {"lower max re-clamps", [&] { s.setMaxValue(20); }, 20, {20}},
        {"normalized", [&] { s.setNormalizedValue(0.5f); }, 10, {10}},
    };
    for (const auto& st : steps) {
        SCOPED_TRACE(st.what);
        // Cleared before each step, so the list holds only what that step fired.
        seen.clear();
        st.act();
        EXPECT_FLOAT_EQ(s.value(), st.value);
        EXPECT_EQ(seen, st.fired);
    }
}

TEST_F(Sliders, ALoadingBarFilledEachFrameReportsItsMaximumExactlyOnce) {
    auto& s = GameObject::create("Loading").addComponent<Slider>();
    s.setMaxValue(100);
    int atMax = 0;
    s.onValueChanged.addListener([&](float v) {
        if (v == 100) ++atMax;
    });
    // Each pass adds about 1.167, so the bar reaches 100 on the 86th pass. The passes left over
    // are clamped back to 100, which is no change and fires nothing. The clamp yields the maximum
    // itself, so the exact comparison with 100 holds.
    for (int i = 0; i < 200; ++i) s.setValue(s.value() + 100.0f / 60.0f * 0.7f);
    EXPECT_EQ(s.value(), 100);
    EXPECT_EQ(atMax, 1);
}

TEST_F(Sliders, PressingAndDraggingSetTheValueFromThePointer) {
    makeEventSystem();
    GameObject& canvas = makeCanvas("Canvas");
    GameObject& sliderGo = image("Slider", canvas, {0, 0}, {400, 40});
    GameObject& area = rect("FillArea", sliderGo, {0, 0}, {400, 40});
    GameObject& fill = image("Fill", area, {0, 0}, {0, 0});
    auto& s = sliderGo.addComponent<Slider>();
    s.fillRect.reset(&fill.transform());
    s.setMaxValue(10);
    std::vector<float> seen;
    s.onValueChanged.addListener([&](float v) { seen.push_back(v); });

    // The bar spans -200 to 200 around the canvas centre, so x = 100 is 300 / 400 = 0.75 of the
    // way, or 7.5 out of 10. Moving to -100 gives 0.25, or 2.5, and the fill's right anchor
    // follows.
    down(0, px({100, 0}));  // three quarters along
    EXPECT_FLOAT_EQ(s.value(), 7.5f);
    move(0, px({-100, 5}));
    EXPECT_NEAR(s.value(), 2.5f, 1e-4);
    EXPECT_NEAR(fill.transform().anchorMax().x, 0.25f, 1e-5);
    up(0, px({-100, 5}));
    // Pointwise also compares lengths, so the release at the same spot must not have notified
    // again.
    EXPECT_THAT(seen, ::testing::Pointwise(::testing::FloatNear(1e-4f), std::vector<float>{7.5f, 2.5f}));

    s.setInteractable(false);
    // This tap would give 8.75 if the slider still took input.
    tap(0, px({150, 0}));
    EXPECT_NEAR(s.value(), 2.5f, 1e-4);
}

}  // namespace
}  // namespace engine::test
