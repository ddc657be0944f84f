// Scene files configure UI components by field name; what they set is what
// the components then do.
#include <gtest/gtest.h>

#include "NameContext.h"
#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine::test {
namespace {

class SceneFields : public UiFixture {};

TEST_F(SceneFields, BoundFieldsShapeTheComponents) {
    makeEventSystem();
    GameObject& canvas = makeCanvas("Canvas");
    // Built inactive and switched on after binding, as a scene file is.
    GameObject& go = rect("Next", canvas, {0, 0}, {100, 100});
    go.setActive(false);
    auto& img = go.addComponent<Image>();
    auto& button = go.addComponent<Button>();
    bindField(img, "color", R"([1, 0.5, 0, 0.5])");
    // Negative padding grows the hit area outward. The image is 100 wide, so its right edge is 50
    // from the centre, and 50 more of padding takes the hit area to 100. The press at x = 90 lands
    // only because of it.
    bindField(img, "raycastPadding", R"([-50, -50, -50, -50])");
    bindField(img, "sprite", R"("btn_next")");
    bindField(img, "imageType", "3");
    bindField(img, "fillAmount", "1.5");
    // The pressed sprite shows only while the finger is held, so activeSprite is checked between
    // down and up.
    bindField(button, "spriteState", R"({"pressedSprite": "btn_next_down"})");
    bindField(button, "transition", "2");
    go.setActive(true);

    EXPECT_EQ(img.color(), (Color{1, 0.5f, 0, 0.5f}));
    EXPECT_EQ(img.sprite()->name, "btn_next");
    EXPECT_EQ(img.fillAmount(), 1);  // clamped once awake
    down(0, px({90, 0}));            // outside the rectangle, inside the padding
    EXPECT_EQ(img.activeSprite()->name, "btn_next_down");
    up(0, px({90, 0}));

    auto& text = GameObject::create("Label").addComponent<Text>();
    bindField(text, "text", R"("Level 3")");
    bindField(text, "alignment", "4");
    bindField(text, "fontSize", "64");
    EXPECT_EQ(text.text(), "Level 3");
    EXPECT_EQ(text.alignment(), TextAnchor::MiddleCenter);
    EXPECT_EQ(text.fontSize(), 64);

    auto& row = GameObject::create("Row").addComponent<HorizontalLayoutGroup>();
    // Keys left out of the object read as 0, so only the left and top entries of the RectOffset
    // are set.
    bindField(row, "padding", R"({"left": 4, "top": 2})");
    bindField(row, "spacing", "12");
    EXPECT_EQ(row.padding, (RectOffset{4, 0, 2, 0}));
    EXPECT_EQ(row.spacing, 12);

    auto& sliderGo = GameObject::create("Bar");
    // Inactive while both fields are bound, so the value meets its limit only on activation: 250
    // becomes 100.
    sliderGo.setActive(false);
    auto& slider = sliderGo.addComponent<Slider>();
    bindField(slider, "maxValue", "100");
    bindField(slider, "value", "250");
    sliderGo.setActive(true);
    EXPECT_EQ(slider.value(), 100);

    // The field bound well above with four numbers, so the throw here comes from the two-element
    // list and not from a missing field.
    EXPECT_THROW(bindField(img, "raycastPadding", "[1, 2]"), std::runtime_error);
}

}  // namespace
}  // namespace engine::test
