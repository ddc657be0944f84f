// The real binary's exit codes tell the truth: a command line it cannot use
// exits 2, a run that cannot do its job exits 1 with the reason on stderr.
// Each case runs sticker-rooms headless in a folder of its own, on a copy of
// the shipped content when the case breaks a file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace {

using namespace app_test;

void writeFile(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// Replaces the first `from` in the file; fails the test when it is not there.
void replaceIn(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = readFile(file);
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " is not in " << file;
    text.replace(at, from.size(), to);
    writeFile(file, text);
}

struct Outcome {
    std::optional<int> code;  // nullopt: killed at the deadline or by a signal
    std::string output;       // stdout and stderr together
};

// Runs the binary with SDL's dummy drivers; never longer than the deadline.
Outcome runGame(const std::vector<std::string>& args, const fs::path& outputFile, int deadlineSeconds = 120) {
    std::vector<std::string> argv = {gameBinary().string()};
    argv.insert(argv.end(), args.begin(), args.end());
    Child child(argv, {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"TZ", "UTC"}, {"LC_ALL", "C"}},
                outputFile);
    Outcome out;
    if (child.started()) out.code = child.wait(Clock::now() + std::chrono::seconds(deadlineSeconds));
    out.output = readFile(outputFile);
    return out;
}

class ExitCodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "sr-exit-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    fs::path shippedContent() const { return fs::path(SR_SOURCE_DIR) / "content"; }
    // A copy of the shipped content to break.
    fs::path copyOfContent() {
        const fs::path copy = root_ / "content";
        fs::copy(shippedContent(), copy, fs::copy_options::recursive);
        return copy;
    }
    Outcome run(std::vector<std::string> args, const fs::path& content = {}, int deadline = 120) {
        std::vector<std::string> all = {"--headless", "--content", (content.empty() ? shippedContent() : content).string()};
        if (std::find(args.begin(), args.end(), "--data-dir") == args.end()) {
            all.push_back("--data-dir");
            all.push_back((root_ / "data").string());
        }
        all.insert(all.end(), args.begin(), args.end());
        return runGame(all, root_ / "output.txt", deadline);
    }
    fs::path root_;
};

TEST_F(ExitCodeTest, ACommandLineItCannotUseExitsTwoWithAMessage) {
    fs::create_directories(root_ / "folder");
    writeFile(root_ / "long-wait.scenario", "wait 1e300\n");
    writeFile(root_ / "long-clock.scenario", "clock +1e300d\n");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"--seconds", "1e300"}, "--seconds wants a number of seconds from 0 to"},
        {{"--data-dir", ""}, "--data-dir wants a folder, not an empty text"},
        {{"--scenario", (root_ / "folder").string()}, "the scenario is a folder, not a file"},
        {{"--scenario", (root_ / "long-wait.scenario").string()}, "wait wants a number of seconds from 0 to"},
        {{"--scenario", (root_ / "long-clock.scenario").string()}, "clock moves at most 36500 days"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const Outcome o = run(c.args);
        EXPECT_EQ(o.code, 2) << o.output;
        EXPECT_NE(o.output.find(c.message), std::string::npos) << o.output;
        EXPECT_FALSE(fs::exists(root_ / "data" / "prefs.sqlite3")) << "nothing ran";
    }
}

TEST_F(ExitCodeTest, ASecondLaunchOnTheSameDataDirExitsOneWithoutTouchingTheStore) {
    fs::create_directories(root_ / "data");
    // Another launch holds the data dir.
    const int fd = ::open((root_ / "data" / "sticker-rooms.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    const Outcome o = run({"--frames", "5"});
    ::close(fd);
    EXPECT_EQ(o.code, 1) << o.output;
    EXPECT_NE(o.output.find("Sticker Rooms is already running with the data dir " + (root_ / "data").string()),
              std::string::npos)
        << o.output;
    EXPECT_FALSE(fs::exists(root_ / "data" / "prefs.sqlite3"));
    // With the other launch gone, the same command runs.
    EXPECT_EQ(run({"--frames", "5"}).code, 0);
}

TEST_F(ExitCodeTest, AGameplaySceneThatFailsEndsTheRunInsteadOfAFrozenLoadingBar) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& content)> breakIt;
        std::string detail;
    };
    const std::vector<Case> cases = {
        {"bad JSON",
         [](const fs::path& c) { writeFile(c / "scenes/Gameplay.json", readFile(c / "scenes/Gameplay.json").substr(0, 500)); },
         "scenes/Gameplay.json: malformed JSON"},
        {"missing file", [](const fs::path& c) { fs::remove(c / "scenes/Gameplay.json"); }, "scenes/Gameplay.json: file not found"},
        {"missing template file", [](const fs::path& c) { fs::remove(c / "templates/puzzle/RoomButton.json"); },
         "no template 'puzzle/RoomButton'"},
        {"unknown template",
         [](const fs::path& c) {
             replaceIn(c / "scenes/Gameplay.json", "\"template\": \"puzzle/RoomButton\"", "\"template\": \"puzzle/Nope\"");
         },
         "no template 'puzzle/Nope'"},
        {"unknown sprite",
         [](const fs::path& c) { replaceIn(c / "scenes/Gameplay.json", "\"sprite\": \"panel\"", "\"sprite\": \"no_such\""); },
         "unknown sprite 'no_such'"},
        {"unknown type",
         [](const fs::path& c) {
             replaceIn(c / "scenes/Gameplay.json", "\"type\": \"Advertisements\"", "\"type\": \"Advertisementz\"");
         },
         "unknown component type 'Advertisementz'"},
        {"a number out of range",
         [](const fs::path& c) { replaceIn(c / "scenes/Gameplay.json", "\"sprite\": \"panel\"", "\"sprite\": 1e309"); },
         "number overflow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        fs::remove_all(root_ / "content", ec);
        fs::remove_all(root_ / "data", ec);
        const fs::path content = copyOfContent();
        c.breakIt(content);
        // Far longer than the loading bar's 15 s: the run must end at the hand-over.
        const Outcome o = run({"--seconds", "600"}, content);
        EXPECT_EQ(o.code, 1) << o.output;
        EXPECT_NE(o.output.find("sticker-rooms: the game cannot go on: Scene 'Gameplay' failed to load"),
                  std::string::npos)
            << o.output;
        EXPECT_NE(o.output.find(c.detail), std::string::npos) << o.output;
        const std::string log = readFile(root_ / "data" / "engine.log");
        EXPECT_NE(log.find("Sticker Rooms stopped"), std::string::npos) << "a clean shutdown";
    }
}

TEST_F(ExitCodeTest, ARoomFileThatFailsWhenPlayedEndsTheRun) {
    const fs::path content = copyOfContent();
    writeFile(content / "rooms/normal/room01.json", "{\"id\": 1, \"stickers\": [");
    const Outcome o = run({"--autoplay", "1", "--seconds", "600"}, content);
    EXPECT_EQ(o.code, 1) << o.output;
    EXPECT_NE(o.output.find("sticker-rooms: the game cannot go on: "), std::string::npos) << o.output;
    EXPECT_NE(o.output.find("room01.json"), std::string::npos) << o.output;
}

TEST_F(ExitCodeTest, TheAutoplayBotCountsItsPatienceInGameTimeAndAGiveUpExitsOne) {
    // A millisecond step used to run out of patience during the loading bar.
    const Outcome small = run({"--autoplay", "1", "--step-us", "1000", "--verbose"});
    EXPECT_EQ(small.code, 0) << small.output;
    EXPECT_NE(small.output.find("[Autoplay] played 1 of 1 rooms"), std::string::npos) << small.output;
    // No game to play: it gives up after its patience and says so.
    std::error_code ec;
    fs::remove_all(root_ / "data", ec);
    const Outcome none = run({"--scene", "Demo", "--autoplay", "1"});
    EXPECT_EQ(none.code, 1) << none.output;
    EXPECT_NE(none.output.find("sticker-rooms: the autoplay bot gave up: no game manager and screen controller appeared"),
              std::string::npos)
        << none.output;
}

}  // namespace
