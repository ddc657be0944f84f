/*
 * Passes links to a UrlOpener and checks which it accepts and how it hands them on. Record mode
 * only keeps a list of accepted links, which lets a table of good and bad ones run without
 * starting a program. Desktop mode starts a handler: one test uses a small script that writes down
 * what it was given, another a path that does not exist.
 */
#include "engine/platform/UrlOpener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(UrlOpenerTest, OnlyWebAndStoreLinksAreOpened) {
    struct Case {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://play.google.com/store/apps/details?id=com.x", true},
        {"http://example.com", true},
        {"market://details?id=com.stickerrooms.game", true},
        {"HTTPS://EXAMPLE.COM/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"mailto:someone@example.com", false},
        {"ftp://example.com/file", false},
        {"market://", false},
        {"https://", false},
        {"example.com", false},
        {"", false},
        {" https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--help", false},
        {"httpx://example.com", false},
    };
    log::clearCaptured();
    UrlOpener opener(UrlOpener::Mode::Record);
    std::vector<std::string> expected;
    int refused = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(opener.open(c.url), c.opens) << c.url;
        if (c.opens) expected.push_back(c.url);
        else ++refused;
    }
    EXPECT_EQ(opener.opened(), expected);
    // Each refused link has to leave exactly one log line, the empty string included.
    EXPECT_EQ(log::count("Open URL refused"), static_cast<std::size_t>(refused));
}

TEST(UrlOpenerTest, TheDesktopHandlerGetsTheLinkAsOneArgumentWithoutAShell) {
    const auto dir = std::filesystem::temp_directory_path() / ("sr_url_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto script = dir / "fake-open";
    const auto out = dir / "args.txt";
    // The script notes its own standard output before the braces redirect it, then writes three
    // lines: the argument count, the first argument and that output's target.
    std::ofstream(script) << "#!/bin/sh\n"
                             "fd1=$(readlink /proc/$$/fd/1)\n"
                             "{ echo \"$#\"; printf '%s\\n' \"$1\"; echo \"$fd1\"; } > '"
                          << out.string() << "'\necho noise\n";
    ::chmod(script.c_str(), 0755);

    // Shell syntax in a link stays text.
    const std::string url = "https://example.com/?q=$(touch${IFS}" + (dir / "pwned").string() + ")&a=`id`;b|cat";
    UrlOpener opener(UrlOpener::Mode::Desktop, script.string());
    ASSERT_TRUE(opener.open(url));
    // The handler runs as a separate process, so its file can be read only after it has ended.
    opener.waitForHandlers();
    EXPECT_EQ(opener.runningHandlers(), 0u);

    std::ifstream in(out);
    std::stringstream got;
    got << in.rdbuf();
    // One argument, the link character for character, and output sent to /dev/null, so the
    // script's "noise" does not reach the terminal.
    EXPECT_EQ(got.str(), "1\n" + url + "\n/dev/null\n");
    // Had a shell expanded the link, the touch inside it would have created this file.
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
    std::filesystem::remove_all(dir);
}

TEST(UrlOpenerTest, AMissingHandlerIsALogLine) {
    log::clearCaptured();
    UrlOpener opener(UrlOpener::Mode::Desktop, "/nonexistent/xdg-open");
    EXPECT_FALSE(opener.open("https://example.com"));
    EXPECT_TRUE(log::contains("cannot start /nonexistent/xdg-open", LogLevel::Error));
    // A link whose handler could not start does not count as opened.
    EXPECT_TRUE(opener.opened().empty());
}

}  // namespace
}  // namespace engine
