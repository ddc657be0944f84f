// The demo scene driven end to end: by the scenario file the binary-level
// test runs too, and by the fixture's helpers.
#include "engine/core/Transform.h"
#include "engine/harness/Scenario.h"
#include "engine/harness/TestHarness.h"

namespace engine {
namespace {

class DemoScene : public testing::HarnessFixture {
protected:
    void SetUp() override {
        // Comes first because it brings up the harness that the scene is loaded into.
        HarnessFixture::SetUp();
        loadScene("Demo");
    }
};

TEST_F(DemoScene, TheScenarioFilePasses) {
    // Built from the source directory, so the test does not depend on where it is run from.
    Scenario sc = Scenario::load(std::filesystem::path(SR_SOURCE_DIR) / "tests/engine/harness/demo.scenario");
    ScenarioResult r = runScenario(sc, harness());
    EXPECT_TRUE(r.passed) << r.message;
}

TEST_F(DemoScene, TheButtonCountsClicks) {
    EXPECT_EQ(text("Canvas/ClickLabel"), "Not clicked yet");
    // The count carries on from tap to tap in the same scene, and the wording turns from singular
    // to plural after the first.
    for (const char* want : {"Clicked 1 time", "Clicked 2 times", "Clicked 3 times"}) {
        tap("Canvas/Button");
        EXPECT_EQ(text("Canvas/ClickLabel"), want);
    }
}

TEST_F(DemoScene, ThePressMustBeReleasedOverTheButtonToClick) {
    press("Canvas/Button");
    // The finger leaves the button while still down, so the release lands on the label and must
    // not count.
    move("Canvas/DropLabel");
    release();
    EXPECT_EQ(text("Canvas/ClickLabel"), "Not clicked yet");
}

TEST_F(DemoScene, TheDraggedBoxFollowsTheFingerIntoTheSquare) {
    drag("Canvas/Box", "Canvas/DropZone", 0.4);
    step();
    EXPECT_EQ(text("Canvas/DropLabel"), "The box is in the square");
    // The finger goes from the centre of the box to the centre of the square, so the two centres
    // should meet; the tolerance is for rounding.
    Vec2 box = find("Canvas/Box")->transform().worldRect().center();
    Vec2 zone = find("Canvas/DropZone")->transform().worldRect().center();
    EXPECT_NEAR(box.x, zone.x, 1e-3f);
    EXPECT_NEAR(box.y, zone.y, 1e-3f);
}

class DemoOnTallPhone : public DemoScene {
protected:
    // Changes just the device profile; loading the scene is inherited.
    void configure(HarnessOptions& o) override { o.device = "tall"; }
};

TEST_F(DemoOnTallPhone, TheSameScenarioPassesOnAnotherScreen) {
    // Makes sure that the other profile is in use; on the default screen the run below would prove
    // nothing new.
    EXPECT_EQ(Screen::height(), 2340);
    Scenario sc = Scenario::load(std::filesystem::path(SR_SOURCE_DIR) / "tests/engine/harness/demo.scenario");
    ScenarioResult r = runScenario(sc, harness());
    EXPECT_TRUE(r.passed) << r.message;
}

}  // namespace
}  // namespace engine
