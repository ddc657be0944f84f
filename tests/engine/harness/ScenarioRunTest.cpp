// Scenarios run in-process against the probe scene, and whole runs of the
// harness with their exit codes.
#include <stdlib.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "ProbeScene.h"
#include "engine/core/Screen.h"
#include "engine/harness/DevKeys.h"
#include "engine/harness/Scenario.h"
#include "engine/harness/TestHarness.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using probe::Record;

std::string slurp(const fs::path& f) {
    std::ifstream in(f);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class ScenarioRun : public testing::HarnessFixture {
protected:
    void setUpGame(Harness&) override {
        // Record is static and outlives each harness, so what an earlier test left there has to be
        // cleared.
        Record::reset();
        probe::installProbeLoader();
    }
    void SetUp() override {
        HarnessFixture::SetUp();
        // Comes after the base SetUp, because loading needs a running harness and the loader that
        // setUpGame installs.
        loadScene("Probe");
    }
    // Parses and runs on the fixture's one harness, so the time scale, input and scene state left
    // by one call are still there for the next. A syntax error is thrown out of here and not
    // returned as a result.
    ScenarioResult run(const std::string& source) {
        return runScenario(Scenario::parse(source, "probe.scenario"), harness());
    }
};

TEST_F(ScenarioRun, AScriptDrivesTheRunAndChecksWhatIsThere) {
    prefs().setInt("HighestRoom", 3);
    prefs().setFloat("Gold", 0.1f);
    prefs().setString("LAN", "EN");
    const fs::path dump = dataDir() / "out" / "prefs.json";
    // The script is closed after "dump-prefs " so the temporary path can be appended to its last
    // line. The comment on its first line is not a step, which leaves the 12 counted below.
    const std::string script = R"(# a bit of everything
tap Root/Button
expect-text Root/Label "Hello"
expect-active Root/Button
expect-inactive Root/Hidden
expect-log "Sticker Rooms starting"
key Space
background
foreground
clock +1d
timescale 2
wait 1
dump-prefs )" + dump.string() + "\n";
    // Both clocks are read before the script so the checks can measure how far it moved them.
    std::int64_t real0 = Time::realMicros();
    DateTime day0 = engine().wallClock().utc();
    ScenarioResult r = run(script);
    ASSERT_TRUE(r.passed) << r.message;
    EXPECT_EQ(r.stepsRun, 12);

    // Asserted so that indexing the first touch is valid; a tap gives at least two samples, finger
    // down and finger up.
    ASSERT_GE(Record::touches.size(), 2u);
    // The Button sits at (1, 2), and at 192 pixels per unit that is (540 + 192, 960 + 384) = (732,
    // 1344).
    EXPECT_EQ(Record::touches[0].touch.position, probe::kButtonPx);
    EXPECT_EQ(Record::keysDown, std::vector<std::string>{"Space"});
    EXPECT_EQ(Record::pauses, (std::vector<bool>{true, false}));
    // Adding 7 before the remainder handles the end of the week: from day 6 to day 0 the
    // difference is -6, then 1.
    EXPECT_EQ((engine().wallClock().utc().dayOfWeek - day0.dayOfWeek + 7) % 7, 1);
    // One game second at double speed is half a real second (plus the frames before it).
    EXPECT_LT(Time::realMicros() - real0, 1'000'000);

    auto j = nlohmann::json::parse(slurp(dump));
    // Gold was stored as a float, and 0.1f widened to a double is slightly more than 0.1. The dump
    // must therefore write the short form for the two documents to compare equal.
    EXPECT_EQ(j, nlohmann::json::parse(R"({"Gold": 0.1, "HighestRoom": 3, "LAN": "EN"})"));
}

TEST_F(ScenarioRun, AFailureStopsTheRunNamingTheLineAndWhatWasWrong) {
    struct Case {
        std::string script;
        int line;
        std::string problem;
    };
    const std::vector<Case> cases = {
        {"frames 1\nexpect-text Root/Label \"Bye\"", 2, "the text is \"Hello\""},
        {"expect-active Root/Hidden", 1, "Root/Hidden is inactive"},
        {"expect-inactive Root/Button", 1, "Root/Button is active"},
        {"tap Root/Nope", 1, "no object at Root/Nope"},
        {"expect-text Root/Nope \"x\"", 1, "no object at Root/Nope"},
        {"drag Root/Button Root/Far", 1, "Root/Far is off screen"},
        {"place Root/Button", 1, "Root/Button has no target of its own"},
        {"expect-log \"never logged\"", 1, "no log line contains \"never logged\""},
        {"timescale 0\nwait 1", 2, "time scale 0"},
        {"release", 1, "finger 0 is not down"},
        {"touch up 3", 1, "finger 3 is not down"},
        {"quit\nexpect-text Root/Label \"Hello\"\nframes 1", 3, "the application quit at line 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // The "timescale 0" row leaves time stopped, which would carry over into the rows after
        // it.
        Time::setTimeScale(1);
        ScenarioResult r = run(c.script);
        EXPECT_FALSE(r.passed);
        EXPECT_EQ(r.failedLine, c.line);
        std::string lineText = c.script;
        for (int i = 1; i < c.line; ++i) lineText = lineText.substr(lineText.find('\n') + 1);
        // If there is no further line break, find gives npos and substr keeps the whole rest.
        lineText = lineText.substr(0, lineText.find('\n'));
        EXPECT_EQ(r.message.rfind("probe.scenario:" + std::to_string(c.line) + ": " + lineText + ": ", 0), 0u)
            << r.message;
        EXPECT_NE(r.message.find(c.problem), std::string::npos) << r.message;
        if (!harness().running()) break;  // the quit case is last
    }
}

TEST_F(ScenarioRun, ScreenshotsGoThroughTheHookOrFailClearly) {
    // An empty hook stands for a run without drawing; the step has to fail with a reason instead
    // of passing with no picture.
    setScreenshotHook({});
    ScenarioResult r = run("screenshot shot.png");
    EXPECT_FALSE(r.passed);
    EXPECT_NE(r.message.find("nothing draws frames"), std::string::npos) << r.message;

    fs::path written;
    // Only records the path it is given. Returning true reports success, so the step passes though
    // no file is written.
    setScreenshotHook([&](const fs::path& file) {
        written = file;
        return true;
    });
    // The shots folder does not exist yet, so the check at the end proves that the step made it.
    const fs::path shot = dataDir() / "shots" / "a.png";
    r = run("screenshot " + shot.string());
    EXPECT_TRUE(r.passed) << r.message;
    EXPECT_EQ(written, shot);
    EXPECT_TRUE(fs::is_directory(dataDir() / "shots")) << "the folder is made for the hook";
}

// --- whole runs ---------------------------------------------------------------

class WholeRun : public ::testing::Test {
protected:
    // Builds a small content folder for each test. The config names "Probe" as first scene, so the
    // harness loads it by itself, and the devices file gives "tall" a safe area shorter than its
    // screen.
    void SetUp() override {
        std::string p = (fs::temp_directory_path() / "sr-run-XXXXXX").string();
        root_ = mkdtemp(p.data());
        content_ = root_ / "content";
        fs::create_directories(content_);
        std::ofstream(content_ / "config.json") << R"({"firstScene": "Probe"})";
        std::ofstream(content_ / "devices.json")
            << R"({"phone": {"width": 1080, "height": 1920}, "tall": {"width": 1080, "height": 2340, "safeArea": [0, 0, 1080, 2244]}})";
        Record::reset();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // Sets no end to the run. Each test adds a number of frames, a time in seconds or a scenario,
    // so that the run stops.
    HarnessOptions options() {
        HarnessOptions o;
        o.headless = true;
        o.dataDir = root_ / "data";
        o.contentDir = content_;
        return o;
    }
    // Uses one fixed file name, so a second call replaces the first script. The temporary stream
    // closes at the end of its statement, so the file is complete when the path is returned.
    fs::path script(const std::string& text) {
        fs::path f = root_ / "run.scenario";
        std::ofstream(f) << text;
        return f;
    }
    // Each call makes a new harness and destroys it before returning, so the store and the log can
    // be read from disk afterwards. Whatever a test wants from the live harness has to be copied
    // out in extra.
    int run(const HarnessOptions& o, std::function<void(Harness&)> extra = {}) {
        Harness h;
        h.setGameHook([extra](Harness& hh) {
            probe::installProbeLoader();
            // Calling an empty std::function throws, and most tests pass no extra hook.
            if (extra) extra(hh);
        });
        return h.run(o);
    }
    fs::path root_, content_;
};

TEST_F(WholeRun, FramesThenQuitHooksThenTheStoreIsOnDisk) {
    HarnessOptions o = options();
    o.frames = 30;
    EXPECT_EQ(run(o), 0);
    EXPECT_EQ(Record::updates, 30);
    EXPECT_TRUE(Record::quitHookRan);
    auto store = PrefsStore::open(root_ / "data" / "prefs.sqlite3");
    // LifeProbe stores its update count in onApplicationQuit, so finding 30 on disk shows that the
    // store is saved after the quit hooks have run.
    EXPECT_EQ(store->getInt("QuitFrames"), 30) << "a value written by a quit hook is kept";
    EXPECT_NE(slurp(root_ / "data" / "engine.log").find("Sticker Rooms stopped"), std::string::npos);
}

TEST_F(WholeRun, TheGameQuittingEndsTheRun) {
    HarnessOptions o = options();
    o.seconds = 100;  // a bound in case quitting were ignored
    // Set after the reset in SetUp and before the run, since the probe compares it with the frame
    // count in every update.
    Record::quitAtFrame = 10;
    EXPECT_EQ(run(o), 0);
    // The probe counts an update before it asks to quit, so the tenth frame is included and no
    // further one runs. Without the quit, 100 seconds would give about 6000 updates.
    EXPECT_EQ(Record::updates, 10);
    EXPECT_TRUE(Record::quitHookRan);
}

TEST_F(WholeRun, SecondsCountFramesAtTheStep) {
    HarnessOptions o = options();
    o.seconds = 0.5;
    o.stepUs = 10'000;
    EXPECT_EQ(run(o), 0);
    // 0.5 s is 500,000 microseconds, and at 10,000 a step that makes 50 frames.
    EXPECT_EQ(Record::updates, 50);
}

TEST_F(WholeRun, ExitCodes) {
    struct Case {
        std::string name;
        std::function<void(HarnessOptions&)> setUp;
        int code;
    };
    // 0 is a completed run, 1 a run that could not start or failed on the way, and 2 bad input
    // found before the first frame. The last row puts the data dir beneath config.json, which is a
    // file, so the folder cannot be made; the run still ends with 0.
    const std::vector<Case> cases = {
        {"passing scenario", [&](HarnessOptions& o) { o.scenario = script("frames 2\nexpect-text Root/Label \"Hello\"\n"); }, 0},
        {"failing expectation", [&](HarnessOptions& o) { o.scenario = script("expect-text Root/Label \"Bye\"\n"); }, 1},
        {"unknown object", [&](HarnessOptions& o) { o.scenario = script("tap Root/Nope\n"); }, 1},
        {"scenario syntax", [&](HarnessOptions& o) { o.scenario = script("frames\n"); }, 2},
        {"missing scenario", [&](HarnessOptions& o) { o.scenario = root_ / "none.scenario"; }, 2},
        {"unknown device", [&](HarnessOptions& o) { o.device = "watch"; o.frames = 1; }, 2},
        {"unknown first scene", [&](HarnessOptions& o) { o.firstScene = "Nowhere"; o.frames = 1; }, 1},
        {"no content folder", [&](HarnessOptions& o) { o.contentDir = root_ / "missing"; o.frames = 1; }, 1},
        {"scenario that is a folder", [&](HarnessOptions& o) { o.scenario = root_; }, 2},
        // The player plays on with progress in memory (said on stderr).
        {"data dir that cannot be made", [&](HarnessOptions& o) { o.dataDir = content_ / "config.json" / "data"; o.frames = 1; }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HarnessOptions o = options();
        // Scripts are written at this point and not when the table is built, so rows can share one
        // script file without overwriting each other's text.
        c.setUp(o);
        // Clears the count from the row before, so the zero expected below belongs to this run.
        Record::reset();
        EXPECT_EQ(run(o), c.code);
        if (c.code == 2) {
            EXPECT_EQ(Record::updates, 0) << "a bad script or option runs no frame";
        }
    }
}

TEST_F(WholeRun, AHeadlessRunWritesItsLastFrameAsAPicture) {
    HarnessOptions o = options();
    o.frames = 2;
    o.screenshot = root_ / "shots" / "last.png";
    EXPECT_EQ(run(o), 0);
    std::ifstream png(o.screenshot, std::ios::binary);
    // Zero-filled, so a picture that is missing fails the comparison instead of reading leftover
    // bytes.
    char magic[8] = {};
    png.read(magic, 8);
    // A PNG file starts with a byte that is not text, followed by the letters "PNG", hence the
    // offset of 1.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

TEST_F(WholeRun, TheCommandLineReachesTheGameHook) {
    HarnessOptions o = options();
    o.frames = 1;
    o.devKeys = true;
    o.device = "tall";
    o.autoplay = 4;
    // These copies are filled inside the hook, because the harness is gone once run returns. They
    // start with values other than the expected ones, so a hook that never ran would be noticed.
    bool devKeys = false;
    int height = 0, autoplay = 0;
    Rect safe;
    EXPECT_EQ(run(o,
                  [&](Harness& h) {
                      devKeys = devKeysEnabled();
                      height = Screen::height();
                      safe = Screen::safeArea();
                      autoplay = h.options().autoplay;
                  }),
              0);
    EXPECT_TRUE(devKeys);
    EXPECT_EQ(height, 2340);
    EXPECT_EQ(safe, (Rect{0, 0, 1080, 2244}));
    EXPECT_EQ(autoplay, 4);

    o.devKeys = false;
    // devKeys is still true from the first run, so it turns false only if this hook runs and the
    // setting did not carry over.
    EXPECT_EQ(run(o, [&](Harness&) { devKeys = devKeysEnabled(); }), 0);
    EXPECT_FALSE(devKeys) << "developer keys are off unless asked for";
}

TEST_F(WholeRun, HeadlessRunsDrawTheSameRandomNumbers) {
    HarnessOptions o = options();
    o.frames = 1;
    std::vector<float> draws[2];
    for (auto& d : draws) {
        EXPECT_EQ(run(o,
                      [&](Harness&) {
                          for (int i = 0; i < 5; ++i) d.push_back(Random::range(0, 1));
                      }),
                  0);
        // Moves the generator on between the runs, so the two lists can match only if each
        // headless run starts its random numbers afresh.
        Random::range(0, 1);  // whatever ran in between
    }
    EXPECT_EQ(draws[0], draws[1]);
}

TEST_F(WholeRun, AMalformedDevicesFileFallsBackToThePhone) {
    // Replaces the valid file from SetUp; the stream closes at the end of the statement, before
    // the run reads it.
    std::ofstream(content_ / "devices.json") << "{ not json";
    HarnessOptions o = options();
    o.frames = 1;
    int width = 0;
    EXPECT_EQ(run(o, [&](Harness&) { width = Screen::width(); }), 0);
    // 1080 is the phone's width. The bad file must not stop the run, so the exit code stays 0 and
    // the log is where the problem shows.
    EXPECT_EQ(width, 1080);
    EXPECT_NE(slurp(root_ / "data" / "engine.log").find("Malformed device profiles"), std::string::npos);
}

}  // namespace
}  // namespace engine
