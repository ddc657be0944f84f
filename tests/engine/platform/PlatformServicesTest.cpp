/*
 * Checks the services an engine run gets without a real device: sound calls and opened links are
 * recorded, and downloads advance as part of Engine::frame. The first test installs the services
 * itself and looks at what they recorded; the second only runs frames against a local server.
 */
#include "engine/platform/PlatformServices.h"

#include <gtest/gtest.h>

#include "TestHttpServer.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/RecordingAudio.h"

namespace engine {
namespace {

constexpr std::int64_t kStep = 16667;

TEST(PlatformServicesTest, HeadlessRunsRecordSoundAndLinksByFrame) {
    Engine engine;
    installPlatformServices(engine, {});
    auto* rec = dynamic_cast<RecordingAudio*>(&audio());
    ASSERT_NE(rec, nullptr);
    // Running a few frames first takes the frame count and clock off their starting values, so an
    // event stamped with zeros would not pass.
    for (int i = 0; i < 3; ++i) engine.frame(kStep);
    audio().playOneShot("peel");
    ASSERT_EQ(rec->events().size(), 1u);
    EXPECT_EQ(rec->events()[0].frame, engine.clocks().frameCount);
    EXPECT_EQ(rec->events()[0].timeUs, engine.clocks().realUs);

    log::clearCaptured();
    Application::openURL("market://details?id=com.stickerrooms.game");
    Application::openURL("file:///etc/passwd");
    // Only the market link may be listed. The file address must leave a warning and no entry.
    EXPECT_EQ(PlatformServices::find()->urls().opened(),
              (std::vector<std::string>{"market://details?id=com.stickerrooms.game"}));
    EXPECT_TRUE(log::contains("Open URL refused", LogLevel::Warning));
    // A second install finds the first.
    EXPECT_EQ(&installPlatformServices(engine, {}), PlatformServices::find());
}

TEST(PlatformServicesTest, DownloadsMoveOnWithTheFrames) {
    test::TestHttpServer server;
    server.route("/page", test::TestHttpServer::reply(200, "OK", "text/plain", "plain words"));
    Engine engine;
    auto request = downloads().get(server.url("/page"));
    // Nothing here polls the downloads, so only engine.frame can bring the request to its end. The
    // one millisecond sleep gives the server thread time to answer, and 3000 rounds bound the wait
    // to at least 3 seconds.
    for (int i = 0; i < 3000 && !request->isDone(); ++i) {
        engine.frame(kStep);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), ImageRequest::Result::DataProcessingError);
    EXPECT_EQ(downloads().inFlight(), 0u);
}

}  // namespace
}  // namespace engine
