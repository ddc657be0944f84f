// What the shipped "Gameplay" scene wires up besides its screens: the
// framework's console behind its four-finger gesture, the settings panel
// without the language picker, the interstitial on entering play from the
// menu, and a finished room placed the same at every opening.
#include <gtest/gtest.h>

#include "ScreensFixture.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/framework/Debug.h"
#include "game/puzzle/Room.h"

namespace screens_test {
namespace {

class SceneWiringTest : public GameplayFixture {
protected:
    static constexpr const char* kConsole = "KORM3rdLib/Noti Debug";
    engine::Transform& holder() { return *gm().CurrentRoom()->roomHolder; }
};

TEST_F(SceneWiringTest, TheFourFingerGestureShowsTheConsoleWhichThenCollectsTheLog) {
    enter();
    ASSERT_FALSE(shown(kConsole));
    // Two fingers across the width, a third far up the screen, clear of every control.
    press({100, 100}, 0);
    press({1000, 100}, 1);
    press({1000, 1870}, 2);
    for (int i = 0; i < 4; ++i) harness().input().tap({540, 1300}, 3);
    EXPECT_FALSE(shown(kConsole)) << "four taps are not enough";
    harness().input().tap({540, 1300}, 3);
    EXPECT_TRUE(shown(kConsole));
    for (int f = 0; f < 3; ++f) release(f);
    step();

    Debug::Log("the console is listening");
    step();
    EXPECT_NE(text(std::string(kConsole) + "/Panel/Safe Area/Lines/Log").find("the console is listening"),
              std::string::npos);
    tap(std::string(kConsole) + "/Panel/Safe Area/Close");
    waitReal(0.5);
    EXPECT_FALSE(shown(kConsole));
}

TEST_F(SceneWiringTest, TheSettingsPanelLeavesTheLanguagePickerClosed) {
    enter();
    ASSERT_FALSE(shown("Language"));
    tap("Main Menu/Top/Settings");
    waitReal(0.5);
    EXPECT_EQ(tryFind("Settings Canvas/Panel/Language"), nullptr);
    tap("Settings Canvas/Panel/Close");
    waitReal(0.5);
    EXPECT_FALSE(shown("Settings Canvas"));
    EXPECT_FALSE(shown("Language"));
}

TEST_F(SceneWiringTest, EnteringPlayFromTheMenuAsksForAnInterstitialOnceTheGateIsOpen) {
    Utilities::Common::is_inters_mainmenu_to_gameplay_on_off = true;
    enter(3);
    Utilities::Common::is_first_inters_OK = false;
    tap("Main Menu/Home/Main Buttons/Play");
    EXPECT_FALSE(logContains("[Ads] interstitial requested")) << "the first-interstitial gate is closed";
    ui().BackToMainMenu(true);
    waitReal(1);

    engine::log::clearCaptured();
    Utilities::Common::is_first_inters_OK = true;
    tap("Main Menu/Home/Main Buttons/Play");
    EXPECT_TRUE(logContains("[Ads] interstitial requested"));
    ui().BackToMainMenu(true);
    waitReal(1);
    engine::log::clearCaptured();
    playFromList(2);  // a room of the list enters play from the menu too
    EXPECT_TRUE(logContains("[Ads] interstitial requested"));
}

TEST_F(SceneWiringTest, AFinishedRoomSitsTheSameAtEveryOpeningClearOfItsReplayButton) {
    enter(5);
    float first = 0;
    for (int opening = 0; opening < 3; ++opening) {
        SCOPED_TRACE(opening);
        playFromList(2);
        waitSeconds(0.5);
        waitReal(1.0);
        ASSERT_TRUE(gm().CurrentRoom()->IsCompleted());
        const float y = holder().anchoredPosition().y;
        if (opening == 0) first = y;
        EXPECT_NEAR(y, first, 1e-3);
        const engine::Rect picture = holder().worldRect();
        const engine::Rect replay = find("Gameplay Canvas 1/Finished Replay")->transform().worldRect();
        ASSERT_TRUE(shown("Gameplay Canvas 1/Finished Replay"));
        EXPECT_GT(picture.yMin(), replay.yMax());
        ui().BackToMainMenu(true);
        waitReal(1.0);
    }
}

}  // namespace
}  // namespace screens_test
