// Developer overlays, screen borders, the safe area and the routine runner.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Find.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/framework/CoroutinesCacheHelper.h"
#include "game/framework/FPSDisplayer.h"
#include "game/framework/GameBordersHolder.h"
#include "game/framework/GuiLabels.h"
#include "game/framework/RealtimeStatsDisplay.h"
#include "game/framework/SafeAreaFilter.h"
#include "game/framework/TestHideObject.h"
#include "FrameworkFixture.h"

namespace {

class OverlaysTest : public framework_test::FrameworkFixture {};

TEST_F(OverlaysTest, StatsOverlayConvergesOnTheFrameRateAndLivesOnce) {
    auto& stats = engine::GameObject::create("Stats").addComponent<RealtimeStatsDisplay>();
    // At 60 frames a second this is a little over three seconds, enough for the displayed rate to
    // settle on 60.0.
    step(200);  // 60 frames a second
    const std::string text = find("StatsCanvas/StatsText")->getComponent<engine::Text>()->text();
    EXPECT_EQ(text.rfind("FPS: 60.0\nAllocated RAM: ", 0), 0u) << text;
    EXPECT_NE(text.find("\nUnused RAM: "), std::string::npos);
    EXPECT_EQ(text.back(), 'B');  // the last line has no line break

    auto& second = engine::GameObject::create("Stats2").addComponent<RealtimeStatsDisplay>();
    // A second overlay removes its whole object, so a plain reference would dangle after the step;
    // the Ref turns false instead.
    engine::Ref<engine::GameObject> secondObject(&second.gameObject());
    step();
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(RealtimeStatsDisplay::Instance(), &stats);
}

TEST_F(OverlaysTest, AnExistingStatsCanvasIsReused) {
    auto& canvas = makeCanvas("StatsCanvas");
    auto& text = makeText(canvas, "Mine");
    auto& stats = engine::GameObject::create("Stats").addComponent<RealtimeStatsDisplay>();
    // Matched already when the component is added, and although the text is named Mine rather than
    // StatsText.
    EXPECT_EQ(stats.statsText.get(), &text);
    int canvases = 0;
    engine::forEachObject([&](engine::GameObject& go) {
        // The comparison adds 0 or 1, and returning true carries the walk on to the next object.
        canvases += go.name() == "StatsCanvas";
        return true;
    });
    EXPECT_EQ(canvases, 1);
}

TEST_F(OverlaysTest, FrameTimeLabelScalesWithTheScreen) {
    const GuiLabel tall = FPSDisplayer::MakeLabel(1080, 2400, 1.0f / 60);
    // The font is two hundredths of the screen height: 2400 * 2 / 100 = 48. The label's rect has
    // the same height and starts 35 units in from both edges.
    EXPECT_EQ(tall.style.fontSize, 48);
    EXPECT_EQ(tall.rect, (engine::Rect{35, 35, 1080, 48}));
    // A sixtieth of a second is 16.67 ms, shown with one decimal, and the rate is its inverse.
    EXPECT_EQ(tall.text, "16.7 ms (60 fps)");
    EXPECT_EQ(tall.style.fontStyle, engine::FontStyle::Bold);
    EXPECT_EQ(tall.style.textColor, (engine::Color{0, 1, 0, 1}));

    engine::GameObject::create("Fps").addComponent<FPSDisplayer>();
    step(3);
    // Three frames have passed but there is one label, so labels are not piled up from frame to
    // frame.
    ASSERT_EQ(GuiLabels::current().labels().size(), 1u);
    EXPECT_EQ(GuiLabels::current().labels()[0].style.fontSize, engine::Screen::height() * 2 / 100);
}

TEST_F(OverlaysTest, TestPanelButtonsToggleTheirObject) {
    auto& canvas = makeCanvas();
    auto& panel = makeRect(canvas, "Panel", {}, {1080, 1920});
    auto& hide = panel.addComponent<TestHideObject>();
    auto& manager = engine::GameObject::create("GameManager");
    // Just the first of the panel's objects is set; the others stay null for the check on B1.
    hide.gameManager.reset(&manager);
    for (int i = 0; i < 5; ++i) {
        auto& b = makeButton(panel, "B" + std::to_string(i), {0, 400.0f - 200.0f * i});
        hide.btnText.emplace_back(&makeText(b.gameObject(), "Label"));
        // The int given to OnClickBtnHide selects both the object to toggle and the label to
        // rewrite, so it must match the button's place in btnText.
        framework_test::bindClick(b, panel, "TestHideObject", "OnClickBtnHide", engine::Arg::ofInt(i));
    }
    step();
    tap("Canvas/Panel/B0");
    EXPECT_FALSE(manager.activeSelf());
    EXPECT_EQ(text("Canvas/Panel/B0/Label"), "OFF");
    tap("Canvas/Panel/B0");
    EXPECT_TRUE(manager.activeSelf());
    EXPECT_EQ(text("Canvas/Panel/B0/Label"), "ON");
    tap("Canvas/Panel/B1");  // no object set: nothing happens
    EXPECT_EQ(text("Canvas/Panel/B1/Label"), "");
}

// Each anchor is an edge of the safe area divided by the screen size. In the third row the left
// edge is 54 / 1080 = 0.05 and the right edge (54 + 972) / 1080 = 0.95; the second row loses 80
// units at the top, giving 2320 / 2400.
TEST_F(OverlaysTest, SafeAreaAnchors) {
    struct Case {
        engine::Rect safe;
        engine::Vec2 min, max;
    };
    const Case cases[] = {
        {{0, 0, 1080, 2400}, {0, 0}, {1, 1}},
        {{0, 0, 1080, 2320}, {0, 0}, {1, 2320.0f / 2400}},
        {{54, 120, 972, 2160}, {0.05f, 0.05f}, {0.95f, 0.95f}},
    };
    for (const auto& c : cases) {
        engine::DeviceProfile p;
        p.width = 1080;
        p.height = 2400;
        p.safeArea = c.safe;
        // Set before the filter is added, because the anchors are checked straight afterwards
        // without a step.
        engine::Screen::setProfile(p);
        auto& canvas = makeCanvas();
        auto& area = makeRect(canvas, "Safe");
        area.addComponent<SafeAreaFilter>();
        EXPECT_FLOAT_EQ(area.transform().anchorMin().x, c.min.x);
        EXPECT_FLOAT_EQ(area.transform().anchorMin().y, c.min.y);
        EXPECT_FLOAT_EQ(area.transform().anchorMax().x, c.max.x);
        EXPECT_FLOAT_EQ(area.transform().anchorMax().y, c.max.y);
    }
}

TEST_F(OverlaysTest, BordersLieAgainstTheViewEdgesAfterTheirDelay) {
    engine::DeviceProfile p;
    p.width = 1000;
    p.height = 2000;
    p.safeArea = {0, 0, 1000, 2000};
    engine::Screen::setProfile(p);
    // The orthographic size is half the height of the view, so it is 20 high, and the 1000 by 2000
    // screen makes it half as wide.
    engine::Camera::main().orthographicSize = 10;  // a view 10 wide and 20 high
    engine::Camera::main().position = {0, 0, -10};
    auto& holder = engine::GameObject::create("Borders").addComponent<GameBordersHolder>();
    step();
    // The borders are not there after the first frame; they appear at some point in the 1.6
    // seconds that follow.
    EXPECT_EQ(holder.gameObject().childCount(), 0u);
    waitSeconds(1.6);
    ASSERT_EQ(holder.gameObject().childCount(), 4u);
    auto* right = holder.gameObject().findChild("Right Border");
    auto* top = holder.gameObject().findChild("Top Border");
    ASSERT_TRUE(right && top);
    // The inner face lies on the edge of the view: half the width is 5 and half the border's
    // thickness of 4 is 2, so the centre is at 7. The top border is at 10 + 2 = 12 in the same
    // way.
    EXPECT_NEAR(right->transform().position().x, 7, 1e-4);
    EXPECT_EQ(right->transform().localScale(), engine::Vec3(4, 20, 4));
    EXPECT_NEAR(top->transform().position().y, 12, 1e-4);
    EXPECT_EQ(top->transform().localScale(), engine::Vec3(10, 4, 4));
    EXPECT_EQ(right->tag(), "VBorder");
    EXPECT_EQ(top->tag(), "HBorder");
    EXPECT_NEAR(holder.gameObject().findChild("Left Border")->transform().position().x, -7, 1e-4);
    EXPECT_NEAR(holder.gameObject().findChild("Bot Border")->transform().position().y, -12, 1e-4);
    EXPECT_TRUE(right->getComponent<engine::BoxCollider2D>()->isTrigger);
}

// Three callbacks wait on game time, on real time and on a condition while the game is frozen, so
// each can be seen to follow its own clock.
TEST_F(OverlaysTest, RoutineRunnerWaitsOnItsClock) {
    CoroutinesCacheHelper::Runner::Init();
    int scaled = 0, real = 0, cond = 0;
    bool flag = false;
    engine::Time::setTimeScale(0);
    CoroutinesCacheHelper::RunCoroutine([&] { ++scaled; }, 0.5f, true);
    CoroutinesCacheHelper::RunRealtimeCoroutine([&] { ++real; }, 0.5f, true);
    CoroutinesCacheHelper::RunCoroutine([&] { ++cond; }, [&] { return flag; }, false);
    waitReal(1);
    EXPECT_EQ(scaled, 0);  // game time stands still
    EXPECT_EQ(real, 1);    // the active scene is not "Main Menu"
    EXPECT_EQ(cond, 0);
    flag = true;
    // The condition is polled on each frame, so it fires with the time scale still at zero.
    step();
    EXPECT_EQ(cond, 1);
    engine::Time::setTimeScale(1);
    // The frozen second did not count towards the half second of game time, so the whole delay has
    // to pass now.
    waitSeconds(0.6);
    EXPECT_EQ(scaled, 1);
    auto* runner = tryFind("[Coroutines Cache Helper]");
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner->scene(), &engine().persistentScene());
}

}  // namespace

namespace {

// Scenes named "Main Menu" and "Gameplay" from the test's own content.
class RoutineRunnerScenes : public framework_test::FrameworkFixture {
protected:
    std::filesystem::path contentDir() const override {
        return std::filesystem::path(SR_SOURCE_DIR) / "tests/game/framework/fixtures";
    }
};

// The last argument asks for the callback to be dropped if the active scene is the main menu when
// the wait ends. Of two equal waits that end there, the one with true is skipped and the one with
// false runs.
TEST_F(RoutineRunnerScenes, StopOnLoadSceneSkipsCallbacksEndingInTheMainMenu) {
    int inMenu = 0, inGame = 0, kept = 0;
    CoroutinesCacheHelper::RunCoroutine([&] { ++inMenu; }, 0.5f, true);
    CoroutinesCacheHelper::RunCoroutine([&] { ++kept; }, 0.5f, false);
    // Loaded before the half second is over, so both waits are still pending when the scene
    // changes.
    loadScene("Main Menu");
    waitSeconds(0.6);
    EXPECT_EQ(inMenu, 0);
    EXPECT_EQ(kept, 1);  // the runner outlived the change of scene
    // This wait begins in the main menu but ends in Gameplay and does run, so the scene at the end
    // decides and not the one at the start.
    CoroutinesCacheHelper::RunRealtimeCoroutine([&] { ++inGame; }, 0.5f, true);
    loadScene("Gameplay");
    waitReal(0.6);
    EXPECT_EQ(inGame, 1);
}

}  // namespace
