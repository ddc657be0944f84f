/*
 * Checks what the root component sets up at its start and the finger gesture that opens the debug
 * console: three fingers held far apart while a fourth taps five times. makeRoot wires the object
 * while it is inactive, and gesture feeds presses by finger index, leaving the three holding
 * fingers down so a test can add taps or lift them.
 */
#include "game/framework/KORM3rdLib.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "FrameworkFixture.h"

namespace {

class RootObjectTest : public framework_test::FrameworkFixture {
protected:
    // The object stays inactive until the flags and the console reference are set, so code that
    // runs on activation already finds them.
    KORM::KORM3rdLib& makeRoot(bool keep) {
        auto& go = engine::GameObject::create("KORM");
        go.setActive(false);
        auto& root = go.addComponent<KORM::KORM3rdLib>();
        root._isShowDebug = true;
        root._isDontDestroyOnLoad = keep;
        auto& console = engine::GameObject::create("Console", &go);
        console.setActive(false);
        root._notiDebug.reset(&console);
        go.setActive(true);
        return root;
    }
    // Three fingers held, the fourth tapped `taps` times.
    void gesture(engine::Vec2 f0, engine::Vec2 f1, engine::Vec2 f2, int taps) {
        press(f0, 0);
        press(f1, 1);
        press(f2, 2);
        for (int i = 0; i < taps; ++i) {
            press({540, 960}, 3);
            release(3);
        }
    }
};

TEST_F(RootObjectTest, StartKeepsTheScreenOnAtOneHundredTwentyFramesAndKeepsTheObject) {
    auto& root = makeRoot(true);
    step();
    EXPECT_EQ(engine::Application::sleepTimeout(), -1);
    EXPECT_EQ(engine::Application::targetFrameRate(), 120);
    EXPECT_EQ(root.gameObject().scene(), &engine().persistentScene());
}

TEST_F(RootObjectTest, FiveFourthFingerTapsWithThreeFingersFarApartShowTheConsole) {
    auto& root = makeRoot(false);
    step();
    // 1080 x 1920: the first two 80 % of the width apart, the third 80 % of
    // the height from the second.
    gesture({108, 100}, {972, 100}, {972, 1636}, 4);
    // Four taps are one short, so the next press and release of finger 3 must be what shows the
    // console.
    EXPECT_FALSE(root._notiDebug->activeSelf());
    press({540, 960}, 3);
    release(3);
    EXPECT_TRUE(root._notiDebug->activeSelf());
}

TEST_F(RootObjectTest, FingersTooCloseCountNothingAndLiftingResetsTheCount) {
    auto& root = makeRoot(false);
    step();
    gesture({270, 100}, {810, 100}, {810, 1636}, 6);  // half the width apart
    EXPECT_EQ(root._devTapCount, 0);
    EXPECT_FALSE(root._notiDebug->activeSelf());
    release(0);
    release(1);
    release(2);

    // 809 pixels apart is one short of the 810 that 1080 needs.
    gesture({100, 100}, {909, 100}, {909, 1636}, 1);
    EXPECT_EQ(root._devTapCount, 0);
    release(2);
    release(1);
    release(0);
    // 910 - 100 = 810 is exactly 75 % of 1080, so the limit itself is accepted.
    gesture({100, 100}, {910, 100}, {910, 1636}, 3);
    EXPECT_EQ(root._devTapCount, 3);
    // Finger 0 stays down: losing two of the three holding fingers is enough to clear the count by
    // the next frame.
    release(2);
    release(1);
    step();
    EXPECT_EQ(root._devTapCount, 0);
}

}  // namespace
