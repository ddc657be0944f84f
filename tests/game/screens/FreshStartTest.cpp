// A whole first launch, as a player meets the game, through the scenario runner.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/harness/Harness.h"
#include "engine/harness/HarnessOptions.h"
#include "engine/harness/Scenario.h"
#include "ScreensFixture.h"

namespace screens_test {
namespace {

class FreshStart : public ScreensFixture {
protected:
    // Overrides the scene the harness starts in, so loadFirstScene() begins at the loading bar
    // instead of a screen further on.
    void configure(engine::HarnessOptions& o) override { o.firstScene = "Loading"; }
};

TEST_F(FreshStart, FromTheLoadingBarThroughRoomOneAndBackToTheMenu) {
    ASSERT_TRUE(harness().loadFirstScene());
    // Built from the source directory, so the scenario is found from any working directory.
    const auto file = std::filesystem::path(SR_SOURCE_DIR) / "tests/game/screens/fresh_start.scenario";
    const engine::ScenarioResult result = engine::runScenario(engine::Scenario::load(file), harness());
    // Stops here on failure, because the stored values below only mean something once the whole
    // scenario has run; the message tells which step failed.
    ASSERT_TRUE(result.passed) << result.message;
    // The fallback -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(prefs().getInt("LAN", -1), 0);
    EXPECT_EQ(PlayerData::HighestRoom(), 2);
    EXPECT_EQ(PlayerData::Gold(), 100);
    EXPECT_EQ(PlayerData::IsFirstTimeOpenApp(), 0);
    EXPECT_EQ(PlayerData::IsFirstTimeCheckTutorialDisplay(), 0) << "the first-play overlay never shows again";
    EXPECT_EQ(prefs().getInt("appOpen", -1), 1) << "the launch was counted after 11 s";
}

}  // namespace
}  // namespace screens_test
