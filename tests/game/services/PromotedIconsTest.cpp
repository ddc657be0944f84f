// The promoted games' icons, downloaded from a 127.0.0.1 server after the
// remote read: one at a time in link order, sprites of the whole picture,
// and the first failure of each kind withdrawing the promoted games.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "RemoteReadFixture.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/Surface.h"
#include "tests/engine/platform/TestHttpServer.h"

namespace remote_test {
namespace {

using S = engine::test::TestHttpServer;

// Gives the bytes of a one-colour picture of this size by saving it to a temporary file and
// reading that back. The process id in the file name keeps test programs running side by side from
// overwriting each other's picture.
std::string png(int w, int h) {
    engine::SurfacePtr s = engine::makeRgbaSurface(w, h);
    SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 40, 120, 220, 255));
    const auto file = std::filesystem::temp_directory_path() /
                      ("sr_promoted_" + std::to_string(::getpid()) + "_" + std::to_string(w) + ".png");
    EXPECT_EQ(IMG_SavePNG(s.get(), file.c_str()), 0);
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The stream still has the file open here; POSIX allows the removal, and the bytes have
    // already been read.
    std::filesystem::remove(file);
    return bytes;
}

// A PNG header that declares a picture far too large to decode.
std::string hugePngHeader() {
    std::string b = "\x89PNG\r\n\x1a\n";
    // The length is given explicitly because the literal starts with zero bytes, at which a plain
    // C string would end. The 13 counts the header's data: two sides of 4 bytes and 5 more.
    b += std::string("\0\0\0\x0d", 4) + "IHDR";
    auto be32 = [&](std::uint32_t v) {
        // Most significant byte first, as PNG wants it: 5000 is 0x1388 and is written as 00 00 13
        // 88.
        for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((v >> shift) & 0xff);
    };
    be32(5000);
    be32(5000);
    // The whole reply is only 93 bytes, far below the byte limit, so the declared 5000 x 5000 is
    // what gets it refused.
    b += std::string("\x08\x06\0\0\0", 5) + std::string(64, '\0');
    return b;
}

// Builds the list with games numbered from 1. The links are pasted in without escaping, so they
// must not contain quotes or backslashes.
std::string gamesJson(const std::vector<std::string>& icons) {
    std::string out = R"({"moreGameList":[)";
    for (std::size_t i = 0; i < icons.size(); ++i) {
        if (i) out += ",";
        out += R"({"iconLink":")" + icons[i] + R"(","gameTitle":"Game )" + std::to_string(i + 1) +
               R"(","gameContent":"A placeholder game","gameLink":"https://games.example.invalid/)" +
               std::to_string(i + 1) + R"("})";
    }
    return out + "]}";
}

class PromotedIconsTest : public RemoteReadFixture {
protected:
    void SetUp() override {
        RemoteReadFixture::SetUp();
        // Small limits keep the failure cases quick and easy to reach: a server that stays silent
        // is given up after 700 ms, and 64 * 1024 is the 65536 bytes named in the expected
        // message. The good pictures routed below fit well inside them.
        engine::DownloadLimits limits;
        limits.connectTimeoutMs = 1000;
        limits.totalTimeoutMs = 700;
        limits.maxBytes = 64 * 1024;
        limits.maxPixelSide = 1024;
        limits.maxPixels = 1024 * 1024;
        engine::downloads().setLimits(limits);
        server.route("/a.png", S::reply(200, "OK", "image/png", png(101, 60)));
        server.route("/b.png", S::reply(200, "OK", "image/png", png(40, 40)));
        server.route("/c.png", S::reply(200, "OK", "image/png", png(64, 32)));
    }
    // Runs the launch with this list, then frames until the download has ended.
    void readGames(const std::string& json) {
        readWith(values({{"more_games", json}}));
        waitForIcons();
    }
    // Frames until the download has ended (the server answers in wall-clock time).
    void waitForIcons() {
        // A bound in real time, so a download that never ends leads to a failed expectation in the
        // caller instead of a test that hangs.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // There are two ways for it to end: success sets moreGamesInit, and failure empties
        // more_games_json.
        while (!Advertisements::moreGamesInit && !Common::more_games_json.empty() &&
               std::chrono::steady_clock::now() < giveUp) {
            step();
            // The server needs real time to answer, and frames alone could run through faster than
            // it does.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // gtest builds a new fixture for each test, so requests() counts from zero every time.
    S server;
};

TEST_F(PromotedIconsTest, ThreeIconsArriveOneAtATimeInLinkOrderAsWholePictureSprites) {
    // The first answers last if they were asked all at once.
    S::Response slow = S::reply(200, "OK", "image/png", png(101, 60));
    // Long enough for the other two to overtake it if all were asked together, and still below the
    // total limit of 700 ms. The widths 101, 40 and 64 then show which picture landed in which
    // place.
    slow.delayMs = 300;
    server.route("/a.png", slow);
    const std::string json = gamesJson({server.url("/a.png"), server.url("/b.png"), server.url("/c.png")});
    readGames(json);
    ASSERT_TRUE(Advertisements::moreGamesInit);
    ASSERT_EQ(Advertisements::more_games_icons.size(), 3u);
    const engine::Sprite& first = Advertisements::more_games_icons[0];
    EXPECT_EQ(first->pixelWidth, 101);
    EXPECT_EQ(first->pixelHeight, 60);
    EXPECT_EQ(first->size, (engine::Vec2{101, 60}));
    EXPECT_EQ(first->pivot, (engine::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(Advertisements::more_games_icons[1]->pixelWidth, 40);
    EXPECT_EQ(Advertisements::more_games_icons[2]->pixelWidth, 64);
    // Success leaves the list as it was read; only a failure empties it.
    EXPECT_EQ(Common::more_games_json, json);
    EXPECT_EQ(server.requests(), 3);
}

TEST_F(PromotedIconsTest, AnEmptyListIsCompleteAtOnce) {
    readGames(R"({"moreGameList":[]})");
    // With no icon to wait for, the flag is set without a single request.
    EXPECT_TRUE(Advertisements::moreGamesInit);
    EXPECT_TRUE(Advertisements::more_games_icons.empty());
    EXPECT_EQ(server.requests(), 0);
}

TEST_F(PromotedIconsTest, TheFixtureListOfThreeComesInFromATestServer) {
    const auto dir = std::filesystem::path(SR_SOURCE_DIR) / "tests/game/services/fixtures";
    auto slurp = [](const std::filesystem::path& f) {
        std::ifstream in(f, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    for (int i = 1; i <= 3; ++i) {
        const std::string name = "/icons/game" + std::to_string(i) + ".png";
        server.route(name, S::reply(200, "OK", "image/png", slurp(dir / ("icons/game" + std::to_string(i) + ".png"))));
    }
    std::string text = slurp(dir / "remote_more_games.json");
    const std::string base = "http://127.0.0.1:8000", here = server.url("");
    // Points the links in the fixture at this test's server, whose port is known only at run time.
    // The search goes on behind the inserted text; if the server happened to get the very port
    // written in the fixture, searching from the same place again would never end.
    for (std::size_t at = text.find(base); at != std::string::npos; at = text.find(base, at + here.size()))
        text.replace(at, base.size(), here);
    sdk::RemoteConfigScript s;
    // The parser's result is true when something went wrong, hence the FALSE.
    ASSERT_FALSE(sdk::parseRemoteConfigScript(text, s));
    readWith(s);
    waitForIcons();
    ASSERT_TRUE(Advertisements::moreGamesInit);
    ASSERT_EQ(Advertisements::more_games_icons.size(), 3u);
    EXPECT_EQ(Advertisements::more_games_icons[0]->pixelWidth, 101);
    EXPECT_EQ(Advertisements::more_games_icons[0]->pixelHeight, 60);
    EXPECT_EQ(Advertisements::more_games_icons[2]->pixelWidth, 128);
}

// One way for the second of three icons to fail, with what the log must then hold: error, kind,
// code and download, in that order. The route may be null when the link never leads to the server.
struct FailureCase {
    const char* name;
    std::function<void(S&)> route;  // answers "/bad.png"
    bool fileLink;                   // the second link is not a web address
    const char* kind;
    const char* error;     // part of the first line
    const char* code;
    const char* download;  // part of the fourth line
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class IconFailures : public PromotedIconsTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(IconFailures, TheFirstFailureEndsTheDownloadWithItsFourLines) {
    const FailureCase& c = GetParam();
    if (c.route) c.route(server);
    const std::string second = c.fileLink ? "file:///etc/hostname" : server.url("/bad.png");
    readGames(gamesJson({server.url("/a.png"), second, server.url("/c.png")}));
    EXPECT_FALSE(Advertisements::moreGamesInit);
    EXPECT_EQ(Common::more_games_json, "");
    // The icon fetched before the failure stays in the list, although the games as a whole are
    // withdrawn.
    ASSERT_EQ(Advertisements::more_games_icons.size(), 1u);
    EXPECT_EQ(server.requests(), c.fileLink ? 1 : 2);  // the third link is never asked for
    const auto lines = engine::log::captured();
    // The size stands for "not found". The kind is the second of the four lines, so the search
    // leaves one line before it and two after it, and the indexes below stay in range. Writing i +
    // 2 avoids subtracting from an unsigned size that may be zero.
    std::size_t at = lines.size();
    for (std::size_t i = 1; i + 2 < lines.size(); ++i)
        if (lines[i].text == c.kind) at = i;
    // Has to be an ASSERT: going on without a match would index past the end.
    ASSERT_LT(at, lines.size()) << c.kind;
    EXPECT_NE(lines[at - 1].text.find(c.error), std::string::npos) << lines[at - 1].text;
    EXPECT_EQ(lines[at + 1].text, c.code);
    EXPECT_NE(lines[at + 2].text.find(c.download), std::string::npos) << lines[at + 2].text;
}

// The code is the HTTP status if an answer came and 0 if none did, so a picture refused for its
// content still reports 200. "imed out" leaves off the first letter to match either case. The
// oversized body is 100 * 1024 = 102400 bytes against a limit of 65536.
INSTANTIATE_TEST_SUITE_P(
    Kinds, IconFailures,
    ::testing::Values(
        FailureCase{"NotFound", [](S& s) { s.route("/bad.png", S::reply(404, "Not Found", "text/html", "gone")); },
                    false, "ProtocolError", "HTTP/1.1 404 Not Found", "404", ""},
        FailureCase{"NeverAnswers", [](S& s) { s.route("/bad.png", S::silence()); }, false, "ConnectionError",
                    "imed out", "0", ""},
        FailureCase{"NotAPicture",
                    [](S& s) { s.route("/bad.png", S::reply(200, "OK", "image/png", "<html>not a picture</html>")); },
                    false, "DataProcessingError", "Data processing error", "200", "Not an image"},
        FailureCase{"TooManyBytes",
                    [](S& s) { s.route("/bad.png", S::reply(200, "OK", "image/png", std::string(100 * 1024, 'x'))); },
                    false, "DataProcessingError", "Data processing error", "200", "larger than 65536 bytes"},
        FailureCase{"TooManyPixels",
                    [](S& s) { s.route("/bad.png", S::reply(200, "OK", "image/png", hugePngHeader())); }, false,
                    "DataProcessingError", "Data processing error", "200", "5000 x 5000 pixels"},
        FailureCase{"NotAWebAddress", nullptr, true, "ConnectionError", "Unsupported protocol", "0", ""}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace remote_test
