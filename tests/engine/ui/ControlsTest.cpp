// What the renderer reads from graphics and controls, driven the way the
// game drives them.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RichText.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine::test {
namespace {

// Drives graphics and controls the way a running game would, then reads back the values a renderer
// would use. Images, text, a button and a toggle are built in code, changed through setters or
// simulated touches, and checked through getters such as drawRect, drawColor and changeCount.
// Tests that send touches create an event system first, and the touch helpers have delivered their
// events by the time they return. The last test reads the counters and state kept by the particle,
// skeleton and haptics classes.
class Controls : public UiFixture {};

Sprite makeSprite(const char* name, Vec2 size) {
    auto s = std::make_shared<SpriteData>();
    s->name = name;
    s->size = size;
    return s;
}

TEST_F(Controls, AFilledImageDrawsTheFilledPartOfItsRectangle) {
    GameObject& canvas = makeCanvas("Canvas");
    auto& img = *image("Bar", canvas, {0, 0}, {200, 50}).getComponent<Image>();
    img.type = Image::Type::Filled;
    struct Case {
        float set;
        Image::FillOrigin origin;
        float amount;
        Rect draw;
    };
    // The 200 x 50 image is centred on its pivot, so x runs from -100 to 100. A quarter fill is 50
    // wide: it starts at -100 from Start and at 100 - 50 = 50 from End. Amounts outside 0..1 are
    // clamped, so 1.7 draws the full width and -0.3 leaves a rectangle of zero width.
    const Case cases[] = {
        {0.25f, Image::FillOrigin::Start, 0.25f, {-100, -25, 50, 50}},
        {0.25f, Image::FillOrigin::End, 0.25f, {50, -25, 50, 50}},
        {1.7f, Image::FillOrigin::Start, 1, {-100, -25, 200, 50}},
        {-0.3f, Image::FillOrigin::Start, 0, {-100, -25, 0, 50}},
    };
    for (const auto& c : cases) {
        img.fillOrigin = c.origin;
        img.setFillAmount(c.set);
        EXPECT_FLOAT_EQ(img.fillAmount(), c.amount);
        EXPECT_EQ(img.drawRect(), c.draw);
    }
}

TEST_F(Controls, ImagesTakeTheirSpritesSizeOrAspect) {
    GameObject& canvas = makeCanvas("Canvas");
    auto& img = *image("Pic", canvas, {0, 0}, {200, 200}).getComponent<Image>();
    img.setSprite(makeSprite("wide", {300, 100}));
    img.preserveAspect = true;
    Rect r = img.drawRect();  // 200 x 66.7, centred on the pivot
    EXPECT_NEAR(r.x, -100, 1e-3);
    EXPECT_NEAR(r.y, -33.333f, 1e-3);
    EXPECT_NEAR(r.width, 200, 1e-3);
    EXPECT_NEAR(r.height, 66.667f, 1e-3);
    // Unlike preserveAspect, which only narrows what is drawn, this writes the sprite's size into
    // the transform itself.
    img.setNativeSize();
    EXPECT_EQ(img.transform().size(), (Vec2{300, 100}));
}

TEST_F(Controls, TextCountsOnlyRealChanges) {
    auto& text = GameObject::create("Label").addComponent<Text>();
    const auto start = text.changeCount();
    text.setText("Gold 100");
    text.setText("Gold 100");
    text.setFontSize(40);  // already 40
    text.setAlignment(TextAnchor::MiddleCenter);
    text.setColor({1, 0, 0, 1});  // colour is applied when drawing, no re-rasterising
    // The two that count are the first setText and the alignment. The repeated string and the
    // equal font size leave the counter alone, so callers may set the same value every frame
    // without causing new work.
    EXPECT_EQ(text.changeCount(), start + 2);

    auto& rich = GameObject::create("Rich").addComponent<RichText>();
    EXPECT_TRUE(rich.supportRichText());
    rich.setText("<color=red>1%</color>");
    EXPECT_EQ(rich.text(), "<color=red>1%</color>");
}

TEST_F(Controls, AButtonShowsItsPressedStateWhileHeld) {
    makeEventSystem();
    GameObject& canvas = makeCanvas("Canvas");
    GameObject& go = image("Btn", canvas, {0, 0}, {200, 100});
    auto& img = *go.getComponent<Image>();
    img.setSprite(makeSprite("normal", {200, 100}));
    auto& button = go.addComponent<Button>();
    Sprite pressed = makeSprite("pressed", {200, 100});
    button.spriteState.pressedSprite = pressed;
    button.transition = Selectable::Transition::SpriteSwap;

    down(0, px({0, 0}));
    EXPECT_EQ(img.activeSprite(), pressed);
    up(0, px({0, 0}));
    // The swap overrides the sprite only while pressed; the one given to setSprite comes back on
    // release.
    EXPECT_EQ(img.activeSprite()->name, "normal");

    button.transition = Selectable::Transition::ColorTint;
    down(0, px({0, 0}));
    EXPECT_EQ(img.drawColor(), button.colors.pressedColor);
    EXPECT_EQ(img.color(), (Color{1, 1, 1, 1}));  // the game's own colour is untouched
    up(0, px({0, 0}));
    button.setInteractable(false);
    // No frame is stepped after setInteractable, so the disabled tint has to be applied at once.
    EXPECT_EQ(img.drawColor(), button.colors.disabledColor);
}

TEST_F(Controls, AToggleFlipsOnClickAndShowsItsMark) {
    makeEventSystem();
    GameObject& canvas = makeCanvas("Canvas");
    GameObject& go = image("Music", canvas, {0, 0}, {100, 100});
    GameObject& mark = image("Check", go, {0, 0}, {50, 50});
    auto& toggle = go.addComponent<Toggle>();
    toggle.graphic.reset(mark.getComponent<Image>());
    std::vector<bool> seen;
    toggle.onValueChanged.addListener([&](bool on) { seen.push_back(on); });

    tap(0, px({0, 0}));
    // A new toggle starts on, which is why the first tap turns it off.
    EXPECT_FALSE(toggle.isOn());
    EXPECT_EQ(mark.getComponent<Image>()->drawColor().a, 0);
    step(30);
    tap(0, px({0, 0}));
    toggle.setIsOnWithoutNotify(false);
    toggle.setIsOn(false);
    // The two taps give false, then true. The silent setter adds nothing, and the setIsOn(false)
    // after it finds the toggle already off, so it does not notify either.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST_F(Controls, StandInsRecordWhatTheyWereAsked) {
    GameObject& fx = GameObject::create("Effect");
    auto& ps = fx.addComponent<ParticleSystem>();  // plays on awake
    auto& child = GameObject::create("Sparks", &fx).addComponent<ParticleSystem>();
    ps.duration = 0.5f;
    EXPECT_TRUE(ps.isPlaying());
    // 40 frames at 60 per second are about 0.67 s, past the 0.5 s duration.
    step(40);
    EXPECT_FALSE(ps.isPlaying());  // not looping: done after its duration
    ps.stop(true);
    ps.clear(true);
    ps.play(true);
    // One play came from awake and one from play(true), which also reaches the child. The later
    // play(false) stays on the parent, so the child remains at 2.
    EXPECT_EQ(ps.playCount(), 2);
    EXPECT_EQ(child.playCount(), 2);
    EXPECT_EQ(child.clearCount(), 1);
    ps.play(false);
    EXPECT_EQ(child.playCount(), 2);

    auto& skel = GameObject::create("Spine").addComponent<SkeletonGraphic>();
    skel.raycastTarget = false;
    skel.animationState().setAnimation(0, "animation", true);
    // ASSERT ends the test here if the track is empty, before the next lines dereference it.
    ASSERT_NE(skel.animationState().getCurrent(0), nullptr);
    EXPECT_EQ(skel.animationState().getCurrent(0)->animation, "animation");
    EXPECT_TRUE(skel.animationState().getCurrent(0)->loop);

    Haptics::lightImpact();
    Haptics::lightImpact();
    EXPECT_EQ(Haptics::count(HapticType::LightImpact), 2);
    // An exact total needs the static counters to be at zero when this test begins.
    EXPECT_EQ(Haptics::total(), 2);
}

}  // namespace
}  // namespace engine::test
