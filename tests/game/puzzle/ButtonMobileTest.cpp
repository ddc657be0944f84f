// The device keys on the phone stand-in (and their absence on the desktop),
// the end of the analytics session at every quit, the frame-rate target and
// the version label, on the shipped "Gameplay" scene.
#include <gtest/gtest.h>

#include <string>

#include "../screens/ScreensFixture.h"
#include "engine/core/Application.h"
#include "engine/harness/CommandLine.h"
#include "engine/harness/HarnessOptions.h"
#include "sdk/analytics/Analytics.h"

namespace device_keys_test {
namespace {

// Runs without a platform override, so a test on this class itself gets the desktop. OnThePhone
// derives from it and changes only that option.
class DeviceKeys : public screens_test::GameplayFixture {
protected:
    void SetUp() override {
        // The analytics record is one shared instance that outlives a test. It is emptied before
        // the base set-up, not after, so that whatever start-up logs can still be counted.
        sdk::Analytics::instance().clear();
        GameplayFixture::SetUp();
    }
    std::vector<sdk::AnalyticsEvent> events(std::string_view name) { return sdk::Analytics::instance().events(name); }
    // Room n played, then back to the menu through the in-game settings.
    void playAndLeave(int n) {
        playFromList(n);
        startLevel();
        tap("Gameplay Canvas 1/Safe Area/Top Bar/Settings");
        tap("In-game Settings Canvas/Panel/Home");
        waitReal(0.7);
        ASSERT_TRUE(shown(kHome));
        // Playing and leaving the room log events of their own. Dropping them here means a
        // level_quit seen later can only come from the key under test.
        sdk::Analytics::instance().clear();
    }
};

class OnThePhone : public DeviceKeys, public ::testing::WithParamInterface<const char*> {
protected:
    void configure(engine::HarnessOptions& o) override { o.android = true; }
};

TEST_P(OnThePhone, TheKeyAtTheMenuLogsTheLastRoomsQuitWithNoTimeAndQuits) {
    enter(5);
    playAndLeave(4);
    key(GetParam());
    EXPECT_TRUE(engine::Application::isQuitting());
    const auto quits = events("level_quit");
    ASSERT_EQ(quits.size(), 1u);
    EXPECT_EQ(quits[0].describe(), "level_quit level_index=4 time_spent=0");
    // The quit hooks run as the run ends: the open session closes.
    harness().shutDown();
    EXPECT_EQ(events("session_end").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Keys, OnThePhone, ::testing::Values("Home", "Menu"));

// This test has no parameter although its fixture can take one, so GetParam() must not be called
// here and the key is named outright.
TEST_F(OnThePhone, AfterABigRoomItQuitsWithoutTheEvent) {
    enter(6);
    tap(kBigMapButton);
    tap("Main Menu/Big Map/Scroll/Viewport/Content/Big Room 1");
    waitReal(0.7);
    startLevel();
    sdk::Analytics::instance().clear();
    key("Menu");
    EXPECT_TRUE(engine::Application::isQuitting());
    EXPECT_TRUE(events("level_quit").empty());
}

TEST_F(DeviceKeys, OnTheDesktopTheKeysDoNothing) {
    enter(5);
    playAndLeave(4);
    key("Home");
    key("Menu");
    // A few frames pass so that a key acting late would still be caught by the checks below.
    step(3);
    EXPECT_FALSE(engine::Application::isQuitting());
    EXPECT_TRUE(events("level_quit").empty());
}

TEST_F(DeviceKeys, EveryQuitClosesTheAnalyticsSession) {
    enter(1);
    ASSERT_EQ(events("session_start").size(), 1u);
    engine::Application::quit();  // as the framework's close button does
    step();
    harness().shutDown();
    const auto ends = events("session_end");
    ASSERT_EQ(ends.size(), 1u);
    // Counting one end is not enough: both events must carry the same session_id, which ties the
    // end to the session opened at the start.
    EXPECT_EQ(std::get<std::string>(ends[0].find("session_id")->value),
              std::get<std::string>(events("session_start")[0].find("session_id")->value));
}

TEST_F(DeviceKeys, TheGameAimsAtSixtyFramesAndShowsItsVersion) {
    enter(1);
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    tap("Main Menu/Top/Settings");
    // Checked first because an empty version would make the label a bare "v" and still satisfy the
    // comparison below.
    EXPECT_FALSE(engine::Application::buildVersion().empty());
    EXPECT_EQ(text("Settings Canvas/Panel/Version"), "v" + engine::Application::buildVersion());
}

TEST(PlatformOption, OnlyDesktopOrAndroid) {
    EXPECT_FALSE(engine::parseCommandLine(std::vector<std::string>{}).options.android);
    EXPECT_TRUE(engine::parseCommandLine({"--platform", "android"}).options.android);
    EXPECT_FALSE(engine::parseCommandLine({"--platform=desktop"}).options.android);
    // An unknown platform is an error with exit code 2 and a message, not a silent fall back to
    // the desktop.
    const engine::CommandLine bad = engine::parseCommandLine({"--platform", "ios"});
    EXPECT_EQ(bad.exitCode(), 2);
    EXPECT_NE(bad.message.find("--platform wants desktop or android"), std::string::npos) << bad.message;
}

}  // namespace
}  // namespace device_keys_test
