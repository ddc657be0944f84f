// Rooms 1 to 7 of a first launch by touch alone, through the scenario runner:
// the loading bar, the language picker, both feature tours and the rate-us
// prompt, and what the store holds afterwards.
#include <gtest/gtest.h>

#include <filesystem>

#include "ScreensFixture.h"
#include "engine/core/Application.h"
#include "engine/harness/Harness.h"
#include "engine/harness/HarnessOptions.h"
#include "engine/harness/Scenario.h"
#include "game/puzzle/MyWorldManager.h"

namespace screens_test {
namespace {

class TouchRoad : public ScreensFixture {
protected:
    void configure(engine::HarnessOptions& o) override { o.firstScene = "Loading"; }
};

TEST_F(TouchRoad, RoomsOneToSevenAndBothToursByTouchAlone) {
    ASSERT_TRUE(harness().loadFirstScene());
    const std::size_t urlsBefore = engine::Application::openedUrls().size();
    const auto file = std::filesystem::path(SR_SOURCE_DIR) / "tests/game/screens/touch_road.scenario";
    const engine::ScenarioResult result = engine::runScenario(engine::Scenario::load(file), harness());
    ASSERT_TRUE(result.passed) << result.message;

    EXPECT_EQ(PlayerData::HighestRoom(), 8);
    EXPECT_EQ(PlayerData::Gold(), 1000);
    EXPECT_FALSE(MyWorldManager::Existing()->IsTutorial());
    EXPECT_FALSE(UIController::Existing()->isTutorBigmap);
    EXPECT_EQ(prefs().getInt("my_world_notif", 0), 1);
    EXPECT_EQ(prefs().getInt("big_map_notif", 0), 1);
    // Five stars and submit: the store page, once, and the prompt never again.
    EXPECT_EQ(prefs().getInt("RATE", 0), 1);
    ASSERT_EQ(engine::Application::openedUrls().size(), urlsBefore + 1);
    EXPECT_EQ(engine::Application::openedUrls().back(), "market://details?id=" + engine::Application::identifier());
}

}  // namespace
}  // namespace screens_test
