/*
 * Turns a scenario script into a list of steps and plays them on a harness. Scenario::parse trims
 * and tokenizes each line, and parseLine checks the words and fills one ScenarioStep; a bad line
 * surfaces as a LineError, which parse rethrows as a ScenarioError with file and line. runScenario
 * then walks the steps in order, logs each one and hands it to runStep, which reports failure by
 * throwing. The first exception becomes the failed ScenarioResult, so later steps do not run.
 */
#include "engine/harness/Scenario.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/harness/CommandLine.h"
#include "engine/harness/Harness.h"
#include "engine/harness/HarnessError.h"
#include "engine/prefs/Prefs.h"

namespace engine {

namespace fs = std::filesystem;
using Kind = ScenarioStep::Kind;

// The kinds listed here still work after the application has quit, so a script can end with checks
// on the log or the preferences. A new kind falls under default and counts as needing frames until
// it is added to the list.
bool ScenarioStep::runsFrames() const {
    switch (kind) {
        case Kind::Clock: case Kind::Timescale: case Kind::Quit:
        case Kind::ExpectActive: case Kind::ExpectInactive: case Kind::ExpectText: case Kind::ExpectLog:
        case Kind::DumpPrefs: case Kind::Screenshot:
            return false;
        default:
            return true;
    }
}

// ---------------------------------------------------------------------------
// Parsing
// ---------------------------------------------------------------------------
namespace {

// Carries the bare problem, without file or line, from the parsing helpers to Scenario::parse. It
// does not derive from std::exception, so code calling these helpers from elsewhere has to catch
// it by its own type.
struct LineError {
    std::string problem;
};

std::string trim(std::string_view s) {
    auto b = s.find_first_not_of(" \t\r");
    // An all-blank line has no first character to keep; without this return, substr would get npos
    // as its start and throw.
    if (b == std::string_view::npos) return {};
    auto e = s.find_last_not_of(" \t\r");
    return std::string(s.substr(b, e - b + 1));
}

// Words separated by blanks; "..." keeps blanks and takes \" and \\; a word
// starting with # outside quotes starts a comment.
std::vector<std::string> tokenize(std::string_view line) {
    // For example, expect-text A/B "x # y" # note gives three words: expect-text, A/B and x # y.
    // Quotes and # are special only at the start of a word, so a#b stays whole, and "" gives an
    // empty word rather than none.
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') { ++i; continue; }
        if (c == '#') break;
        std::string word;
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                // A backslash that ends the line has nothing to escape and is kept as a plain
                // character; the text is then reported as not closed.
                if (d == '\\' && i < line.size()) {
                    char n = line[i++];
                    // \n becomes a line feed; any other escaped character stands for itself, which
                    // covers \" and \\.
                    word += n == 'n' ? '\n' : n;
                } else if (d == '"') {
                    closed = true;
                    break;
                } else {
                    word += d;
                }
            }
            if (!closed) throw LineError{"a quoted text is not closed"};
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
        }
        out.push_back(std::move(word));
    }
    return out;
}

// The whole word must be a finite number: "1.5x", "inf" and "nan" give nullopt. from_chars takes
// no leading plus sign, so "+3" is refused too.
std::optional<double> number(const std::string& s) {
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// As strict as number(): "2.0" gives nullopt, and so does a value too large for 64 bits.
std::optional<std::int64_t> integer(const std::string& s) {
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

// what is the step's name, used only in the message.
double seconds(const std::string& s, const char* what) {
    auto v = number(s);
    if (!v || *v < 0 || *v > kLongestSeconds)
        throw LineError{std::string(what) + " wants a number of seconds from 0 to " +
                        std::to_string(std::int64_t(kLongestSeconds)) + ", not \"" + s + "\""};
    return *v;
}

// t[0] is the command itself, so n counts the arguments. Callers run this before they index into
// t, which is what keeps t[1] and later words in range.
void arity(const std::vector<std::string>& t, std::size_t min, std::size_t max, const char* usage) {
    std::size_t n = t.size() - 1;
    if (n < min || n > max) throw LineError{std::string("usage: ") + usage};
}

// PATH, or X Y in pixels.
void target(ScenarioStep& step, const std::vector<std::string>& t, std::size_t from, const char* usage) {
    // from is the index of the first target word and must not exceed t.size(), or the unsigned
    // subtraction wraps.
    std::size_t n = t.size() - from;
    // The word count alone decides: "tap 100 200" is a pixel, while "tap 100" looks for an object
    // named 100.
    if (n == 1) {
        step.paths.push_back(t[from]);
    } else if (n == 2) {
        auto x = number(t[from]), y = number(t[from + 1]);
        if (!x || !y) throw LineError{std::string("usage: ") + usage};
        step.pixel = Vec2{float(*x), float(*y)};
    } else {
        throw LineError{std::string("usage: ") + usage};
    }
}

// Resolved while parsing, so a misspelt key stops the script before any step has run.
Key keyNamed(const std::string& name) {
    Key k = keyFromName(name);
    if (k == Key::None) throw LineError{"unknown key \"" + name + "\""};
    return k;
}

// "+3d", "+90s", "-2h", "+15m".
std::int64_t clockOffset(const std::string& s) {
    // The shortest valid form is one digit and a unit, such as "3d".
    if (s.size() < 2) throw LineError{"usage: clock +Nd|+Nh|+Nm|+Ns"};
    char unit = s.back();
    // A scale of 0 marks an unknown unit and is refused below, together with a bad number.
    std::int64_t scale = unit == 'd' ? 86400 : unit == 'h' ? 3600 : unit == 'm' ? 60 : unit == 's' ? 1 : 0;
    std::string body = s.substr(0, s.size() - 1);
    // number() does not accept a plus sign, so it is dropped here; a minus stays and moves the
    // clock back.
    if (!body.empty() && body.front() == '+') body.erase(0, 1);
    auto v = number(body);
    if (!scale || !v) throw LineError{"usage: clock +Nd|+Nh|+Nm|+Ns (not \"" + s + "\")"};
    // Checked on the absolute value, so the limit holds in both directions, and before llround
    // turns the product into an integer.
    if (std::fabs(*v * double(scale)) > kLongestSeconds)
        throw LineError{"clock moves at most " + std::to_string(std::int64_t(kLongestSeconds / 86400)) + " days, not \"" +
                        s + "\""};
    // "-2h" gives -2 * 3600 = -7200 seconds and "+1.5m" gives 90.
    return std::llround(*v * double(scale));
}

// Needs at least one word, which parse ensures by skipping blank and comment lines. Sets the kind
// and just the fields that kind uses; parse adds the line number and source text afterwards.
ScenarioStep parseLine(const std::vector<std::string>& t) {
    ScenarioStep s;
    const std::string& cmd = t[0];
    if (cmd == "wait") {
        arity(t, 1, 1, "wait SECONDS");
        s.kind = Kind::Wait;
        s.number = seconds(t[1], "wait");
    } else if (cmd == "wait-real") {
        arity(t, 1, 1, "wait-real SECONDS");
        s.kind = Kind::WaitReal;
        s.number = seconds(t[1], "wait-real");
    } else if (cmd == "frames") {
        arity(t, 1, 1, "frames N");
        auto n = integer(t[1]);
        if (!n || *n < 0) throw LineError{"frames wants a whole number (0 or more), not \"" + t[1] + "\""};
        s.kind = Kind::Frames;
        s.count = *n;
    } else if (cmd == "tap" || cmd == "press" || cmd == "move") {
        s.kind = cmd == "tap" ? Kind::Tap : cmd == "press" ? Kind::Press : Kind::Move;
        target(s, t, 1, (cmd + " PATH|X Y").c_str());
    } else if (cmd == "release") {
        arity(t, 0, 0, "release");
        s.kind = Kind::Release;
    } else if (cmd == "drag") {
        arity(t, 2, 3, "drag PATH PATH [SECONDS]");
        s.kind = Kind::Drag;
        s.paths = {t[1], t[2]};
        // Four words include the command, so the optional seconds are t[3]; without them the drag
        // takes 0.3 seconds.
        s.number = t.size() == 4 ? seconds(t[3], "drag") : 0.3;
    } else if (cmd == "place") {
        arity(t, 1, 2, "place PATH [SECONDS]");
        s.kind = Kind::Place;
        s.paths = {t[1]};
        s.number = t.size() == 3 ? seconds(t[2], "place") : 0.3;
    } else if (cmd == "key") {
        // Two words are always a key tap, so "key down" on its own means the key named "down", not
        // a press lacking its name.
        if (t.size() == 2) {
            s.kind = Kind::KeyTap;
            s.key = keyNamed(t[1]);
        } else {
            arity(t, 2, 2, "key [down|up] NAME");
            if (t[1] == "down") s.kind = Kind::KeyDown;
            else if (t[1] == "up") s.kind = Kind::KeyUp;
            else throw LineError{"usage: key [down|up] NAME"};
            s.key = keyNamed(t[2]);
        }
    } else if (cmd == "touch") {
        const char* usage = "touch down|move|up FINGER PATH|X Y";
        // Guarantees that t[1] and t[2] exist, and that target() below can start at index 3
        // without wrapping.
        if (t.size() < 3) throw LineError{std::string("usage: ") + usage};
        if (t[1] == "down") s.kind = Kind::TouchDown;
        else if (t[1] == "move") s.kind = Kind::TouchMove;
        else if (t[1] == "up") s.kind = Kind::TouchUp;
        else throw LineError{std::string("usage: ") + usage};
        auto f = integer(t[2]);
        // The range check comes before the cast, so the value fits an int.
        if (!f || *f < 0 || *f > 63) throw LineError{"a finger is a number from 0 to 63, not \"" + t[2] + "\""};
        s.finger = int(*f);
        // Lifting a finger where it is needs no target.
        if (!(s.kind == Kind::TouchUp && t.size() == 3)) target(s, t, 3, usage);
    } else if (cmd == "background" || cmd == "foreground" || cmd == "quit") {
        arity(t, 0, 0, cmd.c_str());
        s.kind = cmd == "background" ? Kind::Background : cmd == "foreground" ? Kind::Foreground : Kind::Quit;
    } else if (cmd == "clock") {
        arity(t, 1, 1, "clock +Nd|+Nh|+Nm|+Ns");
        s.kind = Kind::Clock;
        // count holds whole seconds here, not frames, and may be negative.
        s.count = clockOffset(t[1]);
    } else if (cmd == "timescale") {
        arity(t, 1, 1, "timescale X");
        auto v = number(t[1]);
        if (!v || *v < 0) throw LineError{"timescale wants a number (0 or more), not \"" + t[1] + "\""};
        s.kind = Kind::Timescale;
        s.number = *v;
    } else if (cmd == "expect-active" || cmd == "expect-inactive") {
        arity(t, 1, 1, (cmd + " PATH").c_str());
        s.kind = cmd == "expect-active" ? Kind::ExpectActive : Kind::ExpectInactive;
        s.paths = {t[1]};
    } else if (cmd == "expect-text") {
        arity(t, 2, 2, "expect-text PATH \"text\"");
        s.kind = Kind::ExpectText;
        s.paths = {t[1]};
        s.text = t[2];
    } else if (cmd == "expect-log") {
        arity(t, 1, 1, "expect-log \"text\"");
        s.kind = Kind::ExpectLog;
        s.text = t[1];
    } else if (cmd == "dump-prefs" || cmd == "screenshot") {
        arity(t, 1, 1, (cmd + " FILE").c_str());
        s.kind = cmd == "dump-prefs" ? Kind::DumpPrefs : Kind::Screenshot;
        s.text = t[1];
    } else {
        throw LineError{"unknown step \"" + cmd + "\""};
    }
    return s;
}

std::string located(const std::string& file, int line, const std::string& source, const std::string& problem) {
    return fmt::format("{}:{}: {}: {}", file, line, source, problem);
}

}  // namespace

Scenario Scenario::parse(std::string_view source, std::string fileName) {
    Scenario sc;
    sc.fileName_ = std::move(fileName);
    int lineNo = 0;
    std::size_t pos = 0;
    // pos may equal source.size(), which reads the empty rest after a final newline as one more
    // blank line. The last piece sets pos to size + 1, and that ends the loop.
    while (pos <= source.size()) {
        std::size_t nl = source.find('\n', pos);
        std::string_view raw = source.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? source.size() + 1 : nl + 1;
        // Counted before blank and comment lines are skipped, so the numbers match the file as an
        // editor shows it.
        ++lineNo;
        std::string text = trim(raw);
        try {
            auto tokens = tokenize(text);
            if (tokens.empty()) continue;
            ScenarioStep step = parseLine(tokens);
            step.line = lineNo;
            step.source = text;
            sc.steps_.push_back(std::move(step));
        } catch (const LineError& e) {
            // The helpers know only the problem; the file, line and trimmed text are added here.
            throw ScenarioError(located(sc.fileName_, lineNo, text, e.problem), lineNo);
        }
    }
    return sc;
}

Scenario Scenario::load(const fs::path& file) {
    std::error_code ec;
    // A folder opens as a stream that reads nothing: that would run no step and pass.
    if (fs::is_directory(file, ec)) throw ScenarioError(file.string() + ": the scenario is a folder, not a file", 0);
    // With the error_code overload above, a missing file counts as no folder and is reported by
    // the check on this stream.
    std::ifstream in(file);
    if (!in) throw ScenarioError(file.string() + ": the scenario cannot be read", 0);
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), file.string());
}

// ---------------------------------------------------------------------------
// Running
// ---------------------------------------------------------------------------
namespace {

// Floats are written in their shortest form, so 0.1f dumps as 0.1.
nlohmann::json prefsAsJson(const PrefsStore& store) {
    // Starting from object() makes an empty store dump as {} instead of null. Floats go through
    // text because widening 0.1f to double directly would write 0.10000000149011612.
    nlohmann::json out = nlohmann::json::object();
    for (const auto& e : store.all()) {
        if (auto* i = std::get_if<int32_t>(&e.value)) out[e.key] = *i;
        else if (auto* f = std::get_if<float>(&e.value)) out[e.key] = std::stod(fmt::format("{}", *f));
        else out[e.key] = std::get<std::string>(e.value);
    }
    return out;
}

void writeFile(const fs::path& file, const std::string& content) {
    // ec is not looked at: if the folder could not be made, opening the file fails and the stream
    // check below reports it.
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::trunc);
    out << content;
    if (!out) throw HarnessError("cannot write " + file.string());
}

// The runner's own lines quote the steps, so they would satisfy every
// expect-log that names its text; they are left out of the search.
constexpr std::string_view kOwnPrefix = "[scenario] ";

// rfind with position 0 tests only the start of the line, so it works as "starts with". The needle
// may stand anywhere in a line, and case matters.
bool logHas(const std::string& needle) {
    for (const LogEntry& e : log::captured())
        if (e.text.rfind(kOwnPrefix, 0) != 0 && e.text.find(needle) != std::string::npos) return true;
    return false;
}

// Returns normally when the step succeeded and throws when it did not; runScenario adds the
// location to the message.
void runStep(const ScenarioStep& s, Harness& h) {
    // A pixel target wins over a path. Paths are looked up when the step runs, not when the script
    // is parsed, so a step can name an object that an earlier step brought up.
    auto pointAt = [&](std::size_t i = 0) { return s.pixel ? *s.pixel : h.screenPoint(s.paths.at(i)); };
    switch (s.kind) {
        case Kind::Wait: h.waitGameSeconds(s.number); break;
        case Kind::WaitReal: h.waitRealSeconds(s.number); break;
        case Kind::Frames: h.runFrames(s.count); break;
        case Kind::Tap: h.input().tap(pointAt()); break;
        case Kind::Press: h.input().press(pointAt()); break;
        case Kind::Move: h.input().move(pointAt()); break;
        case Kind::Release: h.release(); break;
        case Kind::Drag: h.drag(s.paths[0], s.paths[1], s.number); break;
        case Kind::Place: h.place(s.paths[0], s.number); break;
        case Kind::KeyDown: h.input().keyDown(s.key); break;
        case Kind::KeyUp: h.input().keyUp(s.key); break;
        case Kind::KeyTap: h.input().key(s.key); break;
        case Kind::TouchDown: h.input().press(pointAt(), s.finger); break;
        case Kind::TouchMove: h.input().move(pointAt(), s.finger); break;
        // A bare "touch up 1" has neither pixel nor path, and pointAt() would throw on the empty
        // list, so it takes the overload without a position.
        case Kind::TouchUp:
            if (s.pixel || !s.paths.empty()) h.input().release(pointAt(), s.finger);
            else h.input().release(s.finger);
            break;
        case Kind::Background: h.setBackground(true); break;
        case Kind::Foreground: h.setBackground(false); break;
        case Kind::Clock: h.advanceClock(std::chrono::seconds(s.count)); break;
        case Kind::Timescale: Time::setTimeScale(float(s.number)); break;
        // Only asks for the quit; runScenario checks running() after the step and remembers the
        // line.
        case Kind::Quit: h.engine().requestQuit(); break;
        case Kind::ExpectActive:
            if (!h.object(s.paths[0]).activeInHierarchy()) throw HarnessError(s.paths[0] + " is inactive");
            break;
        // The object still has to exist: h.object throws for an unknown path, so a missing object
        // fails this step rather than passing as inactive. An object under an inactive parent
        // counts as inactive.
        case Kind::ExpectInactive:
            if (h.object(s.paths[0]).activeInHierarchy()) throw HarnessError(s.paths[0] + " is active");
            break;
        case Kind::ExpectText: {
            std::string actual = h.text(s.paths[0]);
            // The whole text must match exactly, unlike expect-log, which accepts a part of a
            // line.
            if (actual != s.text) throw HarnessError(fmt::format("the text is \"{}\"", actual));
            break;
        }
        case Kind::ExpectLog:
            if (!logHas(s.text)) throw HarnessError("no log line contains \"" + s.text + "\"");
            break;
        case Kind::DumpPrefs: writeFile(s.text, prefsAsJson(h.prefs()).dump(2) + "\n"); break;
        case Kind::Screenshot: h.screenshot(s.text); break;
    }
}

}  // namespace

ScenarioResult runScenario(const Scenario& scenario, Harness& h) {
    ScenarioResult r;
    // The line of the step after which the harness was first seen stopped; 0 means none yet, which
    // is free because script lines count from 1.
    int quitLine = 0;
    for (const ScenarioStep& s : scenario.steps()) {
        // Fills in the result and returns a copy of it, so a caller can fail with a single return.
        // stepsRun keeps the number of steps that finished, without the failing one.
        auto failWith = [&](const std::string& problem) {
            r.passed = false;
            r.failedLine = s.line;
            r.message = located(scenario.fileName(), s.line, s.source, problem);
            log::error(std::string(kOwnPrefix) + "failed: " + r.message);
            return r;
        };
        if (s.runsFrames() && !h.running()) {
            if (quitLine)
                return failWith(fmt::format("the application quit at line {}; this step needs frames", quitLine));
            // Reached while quitLine is still 0, as when the harness was already stopped before
            // the first step.
            return failWith("the run has stopped (the application quit or its window closed); this step needs frames");
        }
        // Logged before the step runs, so the application's own log lines for the step follow it.
        log::info(fmt::format("{}{}: {}", kOwnPrefix, s.line, s.source));
        try {
            // Unmet expectations, lookups that throw and file errors all arrive here as exceptions
            // and end the run in the same way.
            runStep(s, h);
        } catch (const std::exception& ex) {
            return failWith(ex.what());
        }
        ++r.stepsRun;
        // Set once, so later steps that run after the quit do not move the reported line.
        if (!quitLine && !h.running()) quitLine = s.line;
    }
    return r;
}

}  // namespace engine
