/*
 * Drives TweenAnimation as a scene would: fields are set, playback is started by a method or by
 * autoplay, and frames are stepped before the animated value is read. The panel helper gives a
 * common base, a linear scale from 0 to 1 over one second, so ten frames make a full run and the
 * scale equals the seconds played. Tests then change single fields before they play. Exact
 * comparisons are kept for the resting values, where no rounding may remain.
 */
#include <nlohmann/json.hpp>

#include <stdexcept>

#include "TweenFixture.h"
#include "engine/core/Reflect.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Image.h"

namespace engine::test {
namespace {

constexpr std::int64_t kTenth = 100'000;

// Just enough of a scene loader to bind fields by name.
class FieldsOnly : public FieldContext {
public:
    // Object references are dropped, which is enough because the test using this context sets no
    // such field.
    void deferObject(const nlohmann::json&, std::string, std::function<bool(GameObject*)>) override {}
    Sprite sprite(std::string_view) override { return {}; }
    AudioClip clip(std::string_view) override { return {}; }
    // Throwing lets a test catch a rejected value, and it keeps the promise of never returning.
    [[noreturn]] void fail(const std::string& message) override { throw std::runtime_error(message); }
};

class TweenAnimationTest : public TweenFixture {
protected:
    // A new object has scale 1, so a start value of 0 tells a tween that has begun from one that
    // has not.
    TweenAnimation& panel(GameObject& go) {
        auto& a = go.addComponent<TweenAnimation>();
        a.property = TweenProperty::Scale;
        a.useFrom = true;
        a.from = {0, 0, 0};
        a.to = {1, 1, 1};
        a.duration = 1.0f;
        a.ease = Ease::Linear;
        a.autoplay = false;
        return a;
    }
    float sx(GameObject& go) { return go.transform().localScale().x; }
    // The way a scene-bound button calls it.
    void call(Component& c, const char* method) { c.typeInfo().findMethod(method)->call(c, Arg::none()); }
};

TEST_F(TweenAnimationTest, PlaysForwardAndBackwardsFromWhereItStands) {
    auto& go = object("Panel");
    auto& anim = panel(go);
    step(3, kTenth);
    EXPECT_EQ(sx(go), 1);  // not autoplayed: untouched

    call(anim, "PlayForward");
    step(4, kTenth);
    EXPECT_NEAR(sx(go), 0.4f, 1e-5);
    call(anim, "PlayBackwards");  // closing half-way through the opening
    step(2, kTenth);
    EXPECT_NEAR(sx(go), 0.2f, 1e-5);
    // Two frames would be enough to get from 0.2 to 0; the third shows that it does not run past
    // the start.
    step(3, kTenth);
    EXPECT_EQ(sx(go), 0);  // back at the start, and it stays there
    EXPECT_FALSE(anim.tween().isPlaying());

    call(anim, "PlayForward");
    step(12, kTenth);
    EXPECT_EQ(sx(go), 1);
    call(anim, "PlayForward");  // already open: nothing to do
    step(2, kTenth);
    EXPECT_EQ(sx(go), 1);
    call(anim, "PlayBackwards");
    // Three frames back from 1 give 0.7. Time piled up by the idle PlayForward above would show
    // here as a different value.
    step(3, kTenth);
    EXPECT_NEAR(sx(go), 0.7f, 1e-5);
}

TEST_F(TweenAnimationTest, WithoutFromItStartsFromTheValueItFindsAndReturnsToIt) {
    auto& go = object("Panel");
    go.transform().setLocalScale({0.5f, 0.5f, 0.5f});
    auto& anim = panel(go);
    // The 0.5 found at the first play becomes the start, and playing backwards must give back
    // exactly that value.
    anim.useFrom = false;
    anim.PlayForward();
    step(10, kTenth);
    EXPECT_EQ(sx(go), 1);
    anim.PlayBackwards();
    step(10, kTenth);
    EXPECT_EQ(sx(go), 0.5f);
}

TEST_F(TweenAnimationTest, RewindShowsTheStartAndRestartReplaysWithItsDelay) {
    auto& go = object("Panel");
    auto& anim = panel(go);
    anim.delay = 0.3f;
    call(anim, "Rewind");
    EXPECT_EQ(sx(go), 0);  // from is applied at once, paused
    step(5, kTenth);
    EXPECT_EQ(sx(go), 0);

    call(anim, "Restart");
    // These three frames only use up the 0.3 s delay; the next five are half of the run.
    step(3, kTenth);
    EXPECT_EQ(sx(go), 0);
    step(5, kTenth);
    EXPECT_NEAR(sx(go), 0.5f, 1e-5);
    // Restarting in mid-run puts the start value back at once and counts the delay again, hence 13
    // frames: 3 of delay and 10 of movement.
    call(anim, "Restart");
    EXPECT_EQ(sx(go), 0);
    step(13, kTenth);
    EXPECT_EQ(sx(go), 1);
}

TEST_F(TweenAnimationTest, AutoplayStartsAtStartAndIgnoreTimeScaleRunsWhilePaused) {
    auto& go = object("Pulse");
    auto& anim = panel(go);
    anim.autoplay = true;
    anim.ignoreTimeScale = true;
    anim.loops = -1;
    anim.loopType = LoopType::Yoyo;
    // Scaled time stands still from here on, so any movement comes from ignoreTimeScale.
    Time::setTimeScale(0);
    step(1, kTenth);  // start() plays it, then the pass moves it
    EXPECT_NEAR(sx(go), 0.1f, 1e-5);
    step(14, kTenth);  // 1.5 s: half-way back on the second cycle
    EXPECT_NEAR(sx(go), 0.5f, 1e-5);
}

TEST_F(TweenAnimationTest, DrivesAnotherObjectsAnchoredYAndFadesAnImage) {
    auto& canvas = object("Canvas");
    canvas.transform().makeRect();
    auto& holder = GameObject::create("Holder", &canvas);
    holder.transform().makeRect();
    holder.transform().setAnchoredPosition({30, 200});
    auto& driver = object("Driver");
    auto& move = panel(driver);
    // The component sits on Driver but moves another object. The fade below sets no target and
    // works on its own object.
    move.target = &holder;
    move.property = TweenProperty::AnchorPosY;
    move.useFrom = false;
    move.to = {999, -100, 0};  // only y counts
    move.PlayForward();

    auto& image = holder.addComponent<Image>();
    auto& fade = panel(holder);
    fade.property = TweenProperty::Fade;
    // A fade takes its alpha from x alone, here 1 down to 0.
    fade.from = {1, 0, 0};
    fade.to = {0, 0, 0};
    fade.PlayForward();

    step(5, kTenth);
    // Half-way from 200 to -100 is 50. The x of 30 must stay, although the end value carries 999
    // there.
    EXPECT_NEAR(holder.transform().anchoredPosition().y, 50, 1e-4);
    EXPECT_EQ(holder.transform().anchoredPosition().x, 30);
    EXPECT_NEAR(image.color().a, 0.5f, 1e-5);
    step(5, kTenth);
    EXPECT_EQ(holder.transform().anchoredPosition(), (Vec2{30, -100}));
    EXPECT_EQ(image.color().a, 0);
    // Red is still 1, so the fade changed alpha and left the colour alone.
    EXPECT_EQ(image.color().r, 1);
}

TEST_F(TweenAnimationTest, FadeWithoutAGraphicLogsAndDoesNothing) {
    auto& go = object("Plain");
    auto& anim = panel(go);
    anim.property = TweenProperty::Fade;
    anim.PlayForward();
    step(3, kTenth);
    EXPECT_TRUE(log::contains("a fade needs an Image", LogLevel::Error));
    // The failed fade leaves no tween behind, only the logged error.
    EXPECT_FALSE(anim.tween().isActive());
}

TEST_F(TweenAnimationTest, SceneFieldsNameTheEnumsByTextOrIndex) {
    auto& go = object("Panel");
    auto& anim = go.addComponent<TweenAnimation>();
    const TypeInfo& type = anim.typeInfo();
    FieldsOnly ctx;
    // Goes through the type's registered field reader, so the same parsing is tested that a field
    // read by name gets.
    auto set = [&](const char* field, nlohmann::json value) { type.findField(field)->read(anim, value, ctx); };
    set("property", "anchorPosY");
    set("ease", "OutExpo");
    set("loopType", "Yoyo");
    set("to", {1, 2, 3});
    EXPECT_EQ(anim.property, TweenProperty::AnchorPosY);
    EXPECT_EQ(anim.ease, Ease::OutExpo);
    EXPECT_EQ(anim.loopType, LoopType::Yoyo);
    EXPECT_EQ(anim.to, (Vec3{1, 2, 3}));
    set("ease", 6);
    EXPECT_EQ(anim.ease, Ease::InOutSine);
    // The JSON library's own exceptions do not derive from std::runtime_error, so a bare type
    // error would not satisfy these checks.
    EXPECT_THROW(set("ease", "Bounce"), std::runtime_error);
    EXPECT_THROW(set("property", "rotate"), std::runtime_error);
    EXPECT_THROW(set("loopType", 7), std::runtime_error);
}

TEST_F(TweenAnimationTest, DestroyingTheComponentKillsItsTween) {
    auto& go = object("Panel");
    auto& anim = panel(go);
    anim.PlayForward();
    step(2, kTenth);
    // The handle is copied out first because the component that owns the tween is about to go.
    TweenHandle h = anim.tween();
    EXPECT_TRUE(h.isActive());
    destroy(&anim);
    step(1, kTenth);
    // Read one frame after the destroy call, so the test demands standstill only from then on.
    float at = sx(go);
    step(3, kTenth);
    EXPECT_FALSE(h.isActive());
    EXPECT_EQ(sx(go), at);
}

}  // namespace
}  // namespace engine::test
