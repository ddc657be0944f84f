/*
 * Runs an ImageDownloader against a local HTTP server and checks how its requests end: as decoded
 * pixels, or as one of the failure kinds with its code and messages. The fixture fills the
 * server's route table and sets tight limits; a test then gets a URL and hands the request to
 * finish(), which polls the downloader until the request is done. Requests move on only while
 * their downloader is polled, so a test that skips finish() sees the state right after get().
 * Addresses refused up front are done without a poll.
 */
#include "engine/platform/ImageDownloader.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "TestHttpServer.h"
#include "engine/platform/Surface.h"

namespace engine {
namespace {

using Result = ImageRequest::Result;

// A 101 x 60 PNG: red with a blue top-left pixel, to check orientation.
std::string makePng() {
    // The width is odd and differs from the height, so swapped sides or a wrong row length show up
    // in the size and pixel checks.
    SurfacePtr s = makeRgbaSurface(101, 60);
    SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    setPixel(s.get(), 0, 0, {0, 0, 255, 255});
    // The process id keeps test processes that run at the same time from writing each other's
    // file. The PNG takes this detour because IMG_SavePNG writes to a path, while the server needs
    // the bytes in a string.
    const auto file = std::filesystem::temp_directory_path() / ("sr_icon_" + std::to_string(::getpid()) + ".png");
    EXPECT_EQ(IMG_SavePNG(s.get(), file.c_str()), 0);
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    return bytes;
}

// googletest builds a new fixture for each test, so the request count starts at zero every time. A
// downloader is a local of the test body and is gone before the server member is destroyed.
class ImageDownloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        using S = test::TestHttpServer;
        server.route("/icon.png", S::reply(200, "OK", "image/png", makePng()));
        server.route("/gone.png", S::reply(404, "Not Found", "text/html", "<h1>gone</h1>"));
        // The connection is accepted and then left silent, so the connect limit cannot end this
        // request; the total time limit has to.
        server.route("/slow.png", S::silence());
        server.route("/page.png", S::reply(200, "OK", "text/html", "<html>this is not a picture</html>"));
        // 300 * 1024 = 307200 bytes against a limit of 65536. The body is no picture either, so
        // the expected "larger than" message also shows that the size is judged before any
        // decoding.
        server.route("/big.png", S::reply(200, "OK", "image/png", std::string(300 * 1024, 'x')));
        // The same body without a Content-Length header: the excess can only be noticed by
        // counting the bytes as they arrive.
        server.route("/big-unsized.png", S::reply(200, "OK", "image/png", std::string(300 * 1024, 'x'), false));
        server.route("/moved.png", S::redirect(301, "/icon.png"));
        server.route("/to-file.png", S::redirect(302, "file:///etc/hostname"));
    }

    // Polls the way frames would, until the request ends (bounded).
    void finish(ImageDownloader& d, const std::shared_ptr<ImageRequest>& r) {
        // The 30 seconds are a safety net far above the 1.5 second total limit, so a request that
        // never ends fails the test and does not hang it.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!r->isDone() && std::chrono::steady_clock::now() < giveUp) d.waitAndPoll(10);
        // A fatal assertion leaves only this helper, not the calling test, which goes on to its
        // own checks.
        ASSERT_TRUE(r->isDone()) << r->url();
    }

    test::TestHttpServer server;
    // maxBytes is 65536, the number the size errors are expected to quote. The total limit is
    // short because the silent route uses all of it.
    DownloadLimits limits{.connectTimeoutMs = 2000, .totalTimeoutMs = 1500, .maxBytes = 64 * 1024};
};

TEST_F(ImageDownloaderTest, APictureBecomesPixelsAndAWholeTextureSprite) {
    ImageDownloader d(limits);
    auto r = d.get(server.url("/icon.png"));
    // Nothing has polled yet, so the request must still be open here.
    EXPECT_FALSE(r->isDone());
    finish(d, r);
    // Fatal, because the image is dereferenced below and holds no pixels after a failure.
    ASSERT_EQ(r->result(), Result::Success) << r->error() << r->downloadError();
    EXPECT_EQ(r->responseCode(), 200);
    EXPECT_TRUE(r->error().empty());
    const DownloadedImage& img = r->image();
    ASSERT_EQ(img.width, 101);
    ASSERT_EQ(img.height, 60);
    ASSERT_EQ(img.pixels->size(), 101u * 60 * 4);
    // Four bytes per pixel in R, G, B, A order: index 2 is the blue of pixel 0, index 4 the red of
    // pixel 1. A flipped or mirrored picture would have red at the top left.
    EXPECT_EQ((*img.pixels)[2], 255);        // top-left is blue
    EXPECT_EQ((*img.pixels)[4 + 0], 255);    // its neighbour red
    EXPECT_EQ(d.inFlight(), 0u);

    const Sprite s = makeSprite(img, "icon0");
    EXPECT_EQ(s->kind, SpriteData::Kind::Texture);
    EXPECT_EQ(s->size, (Vec2{101, 60}));
    EXPECT_EQ(s->pivot, (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(s->pixelWidth, 101);
    EXPECT_EQ(s->pixelHeight, 60);
    // The same address means that the sprite shares the downloaded pixels and makes no copy of
    // them.
    EXPECT_EQ(s->pixels.get(), img.pixels->data());
}

TEST_F(ImageDownloaderTest, EachFailureHasItsKind) {
    // A port with nobody listening on it.
    int closedPort = 0;
    {
        // The server takes a free port and gives it up at the end of this block, so a connection
        // to that port is refused at once. The number is what follows the 17 characters of the
        // prefix.
        test::TestHttpServer other;
        closedPort = std::stoi(other.url("").substr(std::string("http://127.0.0.1:").size()));
    }
    // An empty error or download text matches anything, since find("") returns 0. The loop
    // separately demands that error() is never empty and that no failure leaves pixels behind. The
    // code is the last HTTP status received: 0 when no answer came, and 302 for the redirect to a
    // file address, whose target must not be followed.
    struct Case {
        std::string url;
        Result result;
        long code;
        const char* error;     // part of error()
        const char* download;  // part of downloadError()
    } cases[] = {
        {server.url("/gone.png"), Result::ProtocolError, 404, "HTTP/1.1 404 Not Found", ""},
        {server.url("/slow.png"), Result::ConnectionError, 0, "", ""},
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/x.png", Result::ConnectionError, 0, "", ""},
        {server.url("/page.png"), Result::DataProcessingError, 200, "", "Not an image"},
        {server.url("/big.png"), Result::DataProcessingError, 200, "", "larger than 65536 bytes"},
        {server.url("/big-unsized.png"), Result::DataProcessingError, 200, "", "larger than 65536 bytes"},
        {server.url("/to-file.png"), Result::ConnectionError, 302, "", ""},
    };
    ImageDownloader d(limits);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto r = d.get(c.url);
        finish(d, r);
        EXPECT_EQ(r->result(), c.result) << toString(r->result()) << ": " << r->error() << " / " << r->downloadError();
        EXPECT_EQ(r->responseCode(), c.code);
        EXPECT_FALSE(r->error().empty());
        EXPECT_NE(r->error().find(c.error), std::string::npos) << r->error();
        EXPECT_NE(r->downloadError().find(c.download), std::string::npos) << r->downloadError();
        EXPECT_FALSE(r->image().pixels);
    }
}

TEST_F(ImageDownloaderTest, FollowsRedirectsAndRunsSeveralAtOnce) {
    ImageDownloader d(limits);
    auto moved = d.get(server.url("/moved.png"));
    auto direct = d.get(server.url("/icon.png"));
    // Both count as in flight from get() on, before the first poll. Polling for one moves the
    // other too, as they share the downloader.
    EXPECT_EQ(d.inFlight(), 2u);
    finish(d, moved);
    finish(d, direct);
    EXPECT_EQ(moved->result(), Result::Success);
    EXPECT_EQ(moved->image().width, 101);
    EXPECT_EQ(direct->result(), Result::Success);
}

// The refusal has to happen inside get(): the requests are done without a poll, none is in flight,
// and the server has seen no connection. The last part sends an upper-case scheme with the real
// port, which must still work.
TEST_F(ImageDownloaderTest, OnlyWebAddressesAreFetched) {
    ImageDownloader d(limits);
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/icon.png", "gopher://x", "icon.png", ""}) {
        auto r = d.get(url);
        EXPECT_TRUE(r->isDone()) << url;
        EXPECT_EQ(r->result(), Result::ConnectionError) << url;
        EXPECT_EQ(r->error(), "Unsupported protocol");
    }
    EXPECT_EQ(d.inFlight(), 0u);
    EXPECT_EQ(server.requests(), 0);
    // Scheme case does not matter.
    auto r = d.get("HTTP://127.0.0.1:" + server.url("/icon.png").substr(17));
    finish(d, r);
    EXPECT_EQ(r->result(), Result::Success);
}

TEST_F(ImageDownloaderTest, ADownloaderGoingAwayEndsItsRequests) {
    std::shared_ptr<ImageRequest> r;
    {
        ImageDownloader d(limits);
        r = d.get(server.url("/slow.png"));
        // One poll sets the transfer going, so the downloader is destroyed with a request under
        // way. The shared pointer keeps the request readable afterwards, and it must have ended
        // with an error.
        d.poll();
    }
    EXPECT_EQ(r->result(), Result::ConnectionError);
}

}  // namespace
}  // namespace engine
