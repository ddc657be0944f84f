/*
 * Turns the argument list into HarnessOptions, or into a Help or Error outcome with a message.
 * parseCommandLine walks the arguments from left to right, looks each name up in the table from
 * specs, takes the value after '=' or from the next argument, and lets the entry's lambda check
 * and store it. A lambda rejects a value by throwing Problem, which parseCommandLine turns into an
 * error result. The first problem ends the parse, and the options read so far are dropped.
 */
#include "engine/harness/CommandLine.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <optional>


namespace engine {

namespace {

// The whole text must be the number: "12x" stops at the x and gives nullopt, as do a leading space
// or plus sign, which from_chars does not accept, and a value too large for 64 bits.
std::optional<std::int64_t> parseInt(const std::string& s) {
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

std::optional<double> parseNumber(const std::string& s) {
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars also reads "inf" and "nan". They are refused here because a NaN compares false
    // with everything and would slip through a caller's range check.
    if (ec != std::errc() || end != s.data() + s.size() || s.empty() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Carries only the complaint; error() adds the program name and the hint. It does not derive from
// std::exception, so a handler has to name this type.
struct Problem {
    std::string text;
};

// One entry per option: whether it takes a value, and what it does with it.
struct OptionSpec {
    // When false, apply is called with an empty string and a value given with '=' is an error.
    bool takesValue;
    std::function<void(HarnessOptions&, const std::string&)> apply;  // throws Problem
};

// Built on the first call and never changed, so references to its entries stay valid for later
// use.
const std::map<std::string, OptionSpec, std::less<>>& specs() {
    static const std::map<std::string, OptionSpec, std::less<>> table = {
        {"--headless", {false, [](HarnessOptions& o, const std::string&) { o.headless = true; }}},
        {"--data-dir",
         {true,
          [](HarnessOptions& o, const std::string& v) {
              // Empty would fall back to the player's own data dir.
              if (v.empty()) throw Problem{"--data-dir wants a folder, not an empty text"};
              o.dataDir = v;
          }}},
        {"--content",
         {true,
          [](HarnessOptions& o, const std::string& v) {
              if (v.empty()) throw Problem{"--content wants a folder, not an empty text"};
              o.contentDir = v;
          }}},
        {"--step-us",
         {true,
          [](HarnessOptions& o, const std::string& v) {
              auto n = parseInt(v);
              // The engine clamps a longer step to a third of a second anyway.
              if (!n || *n <= 0 || *n > 333'333)
                  throw Problem{"--step-us wants a whole number of microseconds from 1 to 333333, not \"" + v + "\""};
              o.stepUs = *n;
          }}},
        {"--frames",
         {true,
          [](HarnessOptions& o, const std::string& v) {
              auto n = parseInt(v);
              if (!n || *n < 0) throw Problem{"--frames wants a whole number of frames (0 or more), not \"" + v + "\""};
              o.frames = *n;
          }}},
        {"--seconds",
         {true,
          [](HarnessOptions& o, const std::string& v) {
              auto s = parseNumber(v);
              // The limit is 100 * 365 * 86400 = 3153600000 seconds. The cast in the message
              // prints it as a whole number, without the decimals to_string gives a double.
              if (!s || *s < 0 || *s > kLongestSeconds)
                  throw Problem{"--seconds wants a number of seconds from 0 to " + std::to_string(std::int64_t(kLongestSeconds)) +
                                ", not \"" + v + "\""};
              o.seconds = *s;
          }}},
        {"--scenario",
         {true,
          [](HarnessOptions& o, const std::string& v) {
              if (v.empty()) throw Problem{"--scenario wants a file, not an empty text"};
              o.scenario = v;
          }}},
        {"--screenshot", {true, [](HarnessOptions& o, const std::string& v) { o.screenshot = v; }}},
        {"--device", {true, [](HarnessOptions& o, const std::string& v) { o.device = v; }}},
        {"--dev-keys", {false, [](HarnessOptions& o, const std::string&) { o.devKeys = true; }}},
        {"--scene", {true, [](HarnessOptions& o, const std::string& v) { o.firstScene = v; }}},
        {"--autoplay",
         {true,
          [](HarnessOptions& o, const std::string& v) {
              auto n = parseInt(v);
              if (!n || *n < 0 || *n > 1'000'000) throw Problem{"--autoplay wants a whole number (0 or more), not \"" + v + "\""};
              // The upper bound checked above fits an int, so the cast cannot change the value.
              o.autoplay = int(*n);
          }}},
        {"--verbose", {false, [](HarnessOptions& o, const std::string&) { o.verbose = true; }}},
        {"--platform",
         {true,
          [](HarnessOptions& o, const std::string& v) {
              // The match is exact and case-sensitive: "Android" is refused.
              if (v != "desktop" && v != "android")
                  throw Problem{"--platform wants desktop or android, not \"" + v + "\""};
              // Assigned for both names, so a later "--platform desktop" undoes an earlier
              // "--platform android".
              o.android = v == "android";
          }}},
        {"--remote-config",
         {true,
          [](HarnessOptions& o, const std::string& v) {
              // Only emptiness is checked here; the text is stored as given, without deciding
              // between file and address.
              if (v.empty()) throw Problem{"--remote-config wants a file or an http(s) address"};
              o.remoteConfig = v;
          }}},
        {"--services", {true, [](HarnessOptions& o, const std::string& v) { o.servicesPlan = v; }}},
    };
    return table;
}

// Starts from a fresh CommandLine, so an Error result carries default options, not the ones parsed
// before the problem.
CommandLine error(std::string text) {
    CommandLine c;
    c.outcome = CommandLine::Outcome::Error;
    c.message = "sticker-rooms: " + text + "\nTry 'sticker-rooms --help' for the options.";
    return c;
}

}  // namespace

// Written by hand apart from the table in specs(), so adding an option or changing a default means
// editing this text too.
std::string usageText() {
    return "Usage: sticker-rooms [options]\n"
           "\n"
           "  --headless          run without a window, at a fixed step, as fast as the CPU allows\n"
           "  --data-dir DIR      where the preference store and engine.log live\n"
           "                      (default $XDG_DATA_HOME/sticker-rooms or ~/.local/share/sticker-rooms)\n"
           "  --content DIR       the content folder (default: ./content, or the one beside the binary's tree)\n"
           "  --step-us N         fixed frame step in microseconds (default 16667)\n"
           "  --frames N          stop after N frames\n"
           "  --seconds S         stop after S seconds of frames (real, unscaled time)\n"
           "  --scenario FILE     drive the run from a scenario script (see docs/scenario.md)\n"
           "  --device PROFILE    screen profile from content/devices.json (default phone)\n"
           "  --dev-keys          enable developer shortcuts\n"
           "  --screenshot FILE   write a PNG of the last frame when the run ends\n"
           "  --scene NAME        first scene (default: content/config.json \"firstScene\")\n"
           "  --autoplay N        let the game play N rounds by itself\n"
           "  --verbose           echo the engine log to stderr\n"
           "  --platform NAME     desktop (default) or android: the phone stand-in, with its Home and Menu keys\n"
           "  --remote-config FILE|URL\n"
           "                      remote tuning from a file or a web server (default\n"
           "                      content/remote/default.json; see docs/remote-config.md)\n"
           "  --services FILE     what the stand-in ad and consent SDKs answer (see docs/services.md;\n"
           "                      default content/services/default.json)\n"
           "  --help              show this text\n"
           "\n"
           "Exit codes: 0 done, 1 the run failed (a scenario expectation, a scene that\n"
           "would not load...), 2 bad command line or scenario syntax.\n";
}

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine out;
    try {
        for (std::size_t i = 0; i < args.size(); ++i) {
            std::string arg = args[i];
            // Handled before the table lookup, since the table has no entry for it. It returns at
            // once: later arguments are not looked at, but a problem in an earlier one has already
            // ended the parse.
            if (arg == "--help" || arg == "-h") {
                CommandLine help;
                help.outcome = CommandLine::Outcome::Help;
                help.message = usageText();
                return help;
            }
            std::optional<std::string> inlineValue;
            // Only the first '=' splits, and only in arguments starting with "--": "--content=a=b"
            // gives the name "--content" and the value "a=b". "--content=" gives an empty value,
            // which still counts as given, so the next argument is not consumed.
            if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
                // The value is copied before arg is cut, because the cut removes it.
                inlineValue = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
            }
            auto it = specs().find(arg);
            if (it == specs().end()) {
                if (arg.rfind("-", 0) == 0) return error("unknown option " + arg);
                return error("unexpected argument \"" + arg + "\" (options start with --)");
            }
            const OptionSpec& spec = it->second;
            std::string value;
            if (spec.takesValue) {
                if (inlineValue) {
                    value = *inlineValue;
                } else {
                    if (i + 1 >= args.size()) return error(arg + " needs a value");
                    // Advancing i keeps the loop from reading the value as an option. The value is
                    // taken whatever it starts with, so "--frames -1" reaches the range check and
                    // gets its message.
                    value = args[++i];
                }
            } else if (inlineValue) {
                return error(arg + " takes no value");
            }
            // Options are applied in order, so when one is repeated the later value overwrites the
            // earlier.
            spec.apply(out.options, value);
        }
    } catch (const Problem& p) {
        return error(p.text);
    }
    // Checked after the loop, so it does not matter which of the two came first.
    if (out.options.frames && out.options.seconds) return error("--frames and --seconds cannot be combined");
    return out;
}

// Starts at 1 to skip the program name. With no further arguments the list is empty and the
// outcome stays Run with default options.
CommandLine parseCommandLine(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parseCommandLine(args);
}

}  // namespace engine
