#pragma once
// Scenario scripts: a line-based way to drive a headless run the way a
// player would and check what they would see (docs/scenario.md has the
// language). A script is parsed whole before the first frame runs, so a
// typo fails at once with its line number.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Math.h"

namespace engine {

class Harness;

// A script that cannot be read or parsed; what() reads
// "<file>:<line>: <the line>: <the problem>" (line 0 when the file is missing).
struct ScenarioError : std::runtime_error {
    ScenarioError(const std::string& message, int line) : std::runtime_error(message), line(line) {}
    int line;
};

struct ScenarioStep {
    enum class Kind {
        Wait, WaitReal, Frames,
        Tap, Drag, Place, Press, Move, Release,
        KeyDown, KeyUp, KeyTap,
        TouchDown, TouchMove, TouchUp,
        Background, Foreground, Clock, Timescale, Quit,
        ExpectActive, ExpectInactive, ExpectText, ExpectLog,
        DumpPrefs, Screenshot,
    };
    Kind kind = Kind::Frames;
    int line = 0;
    std::string source;              // the line as written, trimmed
    std::vector<std::string> paths;  // object paths, in order
    std::optional<Vec2> pixel;       // a target given as X Y instead of a path
    double number = 0;               // seconds (waits, drag), time scale
    std::int64_t count = 0;          // frames; seconds for clock
    int finger = 0;
    Key key = Key::None;
    std::string text;                // expected text, log text or file

    // Whether the step runs frames (and so cannot run once the app has quit).
    bool runsFrames() const;
};

class Scenario {
public:
    // Throws ScenarioError naming the first bad line.
    static Scenario parse(std::string_view source, std::string fileName = "scenario");
    static Scenario load(const std::filesystem::path& file);

    const std::string& fileName() const { return fileName_; }
    const std::vector<ScenarioStep>& steps() const { return steps_; }

private:
    std::string fileName_;
    std::vector<ScenarioStep> steps_;
};

struct ScenarioResult {
    bool passed = true;
    int stepsRun = 0;
    int failedLine = 0;   // 0 when passed
    std::string message;  // "<file>:<line>: <the line>: <what went wrong>"
};

// Runs every step on a set-up harness and stops at the first failure: an
// expectation not met, an object that is not there, a step that needs frames
// after the application quit.
ScenarioResult runScenario(const Scenario& scenario, Harness& harness);

}  // namespace engine
