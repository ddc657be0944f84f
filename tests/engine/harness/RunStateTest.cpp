// What lives behind static accessors belongs to one engine: a second harness
// cannot take it over, and dropping an engine leaves nothing for the next.
#include <fstream>
#include <iterator>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/harness/TestHarness.h"
#include "engine/platform/Presenter.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/ContentRoot.h"

namespace engine {
namespace {

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

class RunStateTest : public testing::HarnessFixture {};

TEST_F(RunStateTest, ASecondHarnessThatCannotStartLeavesTheFirstOnesStateAlone) {
    // The address is kept so the later check proves it is the same store object, not just one with
    // equal contents.
    PrefsStore& mine = prefs();
    ASSERT_EQ(&engine::prefs(), &mine);
    ASSERT_TRUE(screenshotHook()) << "headless runs draw screenshots off screen";
    // A copy, so it still holds the first harness's profile if the shared one is changed.
    const DeviceProfile device = Screen::profile();
    // Marks the camera: if the second harness replaced or reset it, the value would no longer be
    // 3.
    Camera::main().orthographicSize = 3;

    auto otherDir = dataDir() / "other";
    {
        Harness second;
        HarnessOptions options = harness().options();
        // With a data dir of its own, the second harness cannot be stopped by the lock on the
        // first one's folder. The refusal has to come from the engine that is already running.
        options.dataDir = otherDir;
        options.device = "tablet";
        EXPECT_FALSE(second.setUp(options));
        EXPECT_EQ(second.exitCode(), 1);
        EXPECT_NE(second.failure().find("another engine is running"), std::string::npos) << second.failure();
    }  // its destructor shuts it down

    EXPECT_EQ(&engine::prefs(), &mine) << "the store stays installed";
    EXPECT_TRUE(screenshotHook()) << "the screenshot hook stays";
    EXPECT_EQ(Screen::profile().name, device.name);
    EXPECT_EQ(Camera::main().orthographicSize, 3);
    // The refusal must come before any store is created in the other folder.
    EXPECT_FALSE(std::filesystem::exists(otherDir / "prefs.sqlite3"));
    log::info("still logging after the second harness");
    EXPECT_NE(readFile(dataDir() / "engine.log").find("still logging after the second harness"), std::string::npos)
        << "the log file stays open";
    // One more frame shows that the first engine still runs.
    step();
}

TEST_F(RunStateTest, DroppingTheEngineResetsWhatLivesBehindStaticAccessors) {
    // The state is changed first, so the checks after shutDown can tell a real reset from values
    // that never moved.
    Camera::main().orthographicSize = 3;
    Application::openURL("https://example.invalid/");
    ASSERT_NE(Screen::profile().width, 0);
    harness().shutDown();
    EXPECT_EQ(Engine::current(), nullptr);
    // With no engine there is no store to return, so the accessor throws instead of handing out a
    // reference to a dead one.
    EXPECT_THROW(engine::prefs(), PrefsError);
    EXPECT_FALSE(screenshotHook());
    // Compared with a newly made Camera, so the test keeps working if the default size changes.
    EXPECT_EQ(Camera::main().orthographicSize, Camera{}.orthographicSize);
    EXPECT_TRUE(Application::openedUrls().empty());
    EXPECT_EQ(Screen::profile().name, DeviceProfile{}.name);
    EXPECT_EQ(scene::contentRoot(), std::filesystem::path("content"));
}

TEST(RunState, EveryEngineHasACameraOfItsOwn) {
    {
        // The block destroys this engine before the second one is made, so its moved camera must
        // vanish with it.
        Engine first;
        Camera::main().position = {4, 5, -10};
        EXPECT_EQ(&Camera::main(), &first.camera());
    }
    Engine second;
    EXPECT_EQ(&Camera::main(), &second.camera());
    EXPECT_EQ(Camera::main().position.x, 0) << "the second engine starts from the default view";
}

}  // namespace
}  // namespace engine
