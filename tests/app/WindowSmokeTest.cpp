// The real binary in a real window: started under a virtual X server
// (xvfb-run, Debian package xvfb) with the demo scene, left running a few
// seconds, then ended the two ways a windowed run ends - its --seconds limit,
// and a quit event to the window (SIGTERM, which SDL turns into the same
// SDL_QUIT the close button sends). Either way it must exit 0 through the
// whole shutdown (quit hooks, then "Sticker Rooms stopped" in engine.log) with
// the preference store closed (no write-ahead log left behind). Also: the
// play script without a display says what to do instead.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"

namespace {

using namespace app_test;

std::optional<fs::path> findOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/local/bin:/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const fs::path candidate = fs::path(dir.empty() ? "." : dir) / program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

class WindowSmokeTest : public ::testing::Test {
protected:
    void SetUp() override {
        xvfbRun_ = findOnPath("xvfb-run");
        if (!xvfbRun_)
            GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb, listed in scripts/deps.txt): "
                            "the window smoke test needs a virtual X server";
        binary_ = gameBinary();
        ASSERT_TRUE(fs::exists(binary_)) << "no game binary at " << binary_
                                         << ": build the sticker-rooms target of this preset first";
        binary_ = fs::canonical(binary_);
        std::string pattern = (fs::temp_directory_path() / "sr-window-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        if (HasFailure() && !dir_.empty()) std::cerr << "run folder kept at " << dir_ << '\n';
        else if (!dir_.empty()) fs::remove_all(dir_, ec);
    }

    fs::path dataDir() const { return dir_ / "data"; }
    std::string log() const { return readFile(dataDir() / "engine.log"); }
    std::string output() const { return readFile(dir_ / "output.txt"); }

    // xvfb-run around the game in a window; a display number of its own
    // to start looking from, so runs side by side do not race for one.
    std::unique_ptr<Child> start(const std::vector<std::string>& gameArgs, int attempt) {
        const int display = 100 + (::getpid() * 7 + attempt * 131) % 800;
        std::vector<std::string> argv = {xvfbRun_->string(), "-a", "-n", std::to_string(display),
                                         "-e", (dir_ / "xvfb.txt").string(),
                                         "-s", "-screen 0 1280x1024x24 -nolisten tcp", binary_.string(),
                                         "--content", std::string(SR_SOURCE_DIR) + "/content",
                                         "--data-dir", dataDir().string(), "--scene", "Demo"};
        argv.insert(argv.end(), gameArgs.begin(), gameArgs.end());
        // The test environment asks SDL for its dummy driver; this run wants the real one.
        std::map<std::string, std::optional<std::string>> env = {
            {"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"}, {"DISPLAY", std::nullopt},
            {"WAYLAND_DISPLAY", std::nullopt}, {"XAUTHORITY", std::nullopt}};
        // Under the sanitizers the X and GL client libraries (Mesa's llvmpipe
        // among them, loaded even for the software renderer) leave allocations
        // behind at exit that are theirs, not the game's; the game's own code
        // is leak-checked by the headless suites.
        if (const char* asan = std::getenv("ASAN_OPTIONS")) env["ASAN_OPTIONS"] = std::string(asan) + ":detect_leaks=0";
        return std::make_unique<Child>(argv, env, dir_ / "output.txt");
    }

    // xvfb-run gives up when the X server did not come up (a display
    // taken meanwhile); that says nothing about the game, so try again.
    bool xvfbFailed() const { return output().find("Xvfb failed to start") != std::string::npos; }

    void expectCleanShutdown(std::optional<int> code, const Child& run) {
        EXPECT_FALSE(run.timedOut()) << "the run did not end in time and was killed\n" << output();
        ASSERT_TRUE(code.has_value()) << "the run ended by a signal\n" << output();
        EXPECT_EQ(*code, 0) << output() << "\n--- engine.log\n" << log();
        const std::string l = log();
        EXPECT_NE(l.find("Sticker Rooms starting (window)"), std::string::npos) << l;
        EXPECT_NE(l.find("Window: 1080x1920 device on a "), std::string::npos) << l;
        // Logged once the quit hooks ran and the engine went down; the store closes right after.
        EXPECT_NE(l.find("Sticker Rooms stopped"), std::string::npos) << l;
        EXPECT_TRUE(fs::exists(dataDir() / "prefs.sqlite3"));
        std::error_code ec;
        const auto wal = fs::file_size(dataDir() / "prefs.sqlite3-wal", ec);
        EXPECT_TRUE(ec || wal == 0) << "the store's write-ahead log is still there: it was not closed";
    }

    std::optional<fs::path> xvfbRun_;
    fs::path binary_, dir_;
};

TEST_F(WindowSmokeTest, AWindowedRunEndsCleanlyAtItsTimeLimit) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        auto run = start({"--seconds", "3"}, attempt);
        ASSERT_TRUE(run->started());
        const auto code = run->wait(Clock::now() + std::chrono::seconds(90));
        if (code == 1 && xvfbFailed()) continue;
        expectCleanShutdown(code, *run);
        EXPECT_EQ(log().find("Window: closed"), std::string::npos);
        return;
    }
    FAIL() << "Xvfb did not start in three tries\n" << output() << readFile(dir_ / "xvfb.txt");
}

TEST_F(WindowSmokeTest, AQuitEventToTheWindowEndsTheRunCleanly) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The limit only bounds the run should the quit event go unheard.
        auto run = start({"--seconds", "60"}, attempt);
        ASSERT_TRUE(run->started());
        const auto giveUp = Clock::now() + std::chrono::seconds(60);
        std::optional<pid_t> game;
        while (Clock::now() < giveUp && log().find("Window: 1080x1920") == std::string::npos)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (log().find("Window: 1080x1920") != std::string::npos) {
            std::this_thread::sleep_for(std::chrono::seconds(2));  // frames in the window
            game = run->childRunning(binary_);
        }
        if (!game) {
            const auto code = run->wait(Clock::now() + std::chrono::seconds(5));
            if (code == 1 && xvfbFailed()) continue;
            FAIL() << "the game's window did not come up\n" << output() << "\n--- engine.log\n" << log();
        }
        ASSERT_EQ(::kill(*game, SIGTERM), 0);
        const auto code = run->wait(Clock::now() + std::chrono::seconds(30));
        expectCleanShutdown(code, *run);
        const std::string l = log();
        const auto closed = l.find("Window: closed; quitting");
        EXPECT_NE(closed, std::string::npos) << l;
        EXPECT_LT(closed, l.find("Sticker Rooms stopped"));
        return;
    }
    FAIL() << "Xvfb did not start in three tries\n" << output() << readFile(dir_ / "xvfb.txt");
}

TEST(PlayScriptTest, WithoutADisplayItSaysWhatToDoInOneLine) {
    std::string pattern = (fs::temp_directory_path() / "sr-play-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const auto bash = findOnPath("bash");
    ASSERT_TRUE(bash);
    Child run({bash->string(), std::string(SR_SOURCE_DIR) + "/scripts/play"},
              {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}}, dir / "output.txt");
    ASSERT_TRUE(run.started());
    const auto code = run.wait(Clock::now() + std::chrono::seconds(30));
    const std::string out = readFile(dir / "output.txt");
    fs::remove_all(dir);
    ASSERT_TRUE(code.has_value()) << out;
    EXPECT_EQ(*code, 1);
    // One line, before anything is installed or built.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_NE(out.find("No display"), std::string::npos) << out;
    EXPECT_NE(out.find("--headless"), std::string::npos) << out;
    EXPECT_NE(out.find("xvfb-run"), std::string::npos) << out;
}

}  // namespace
