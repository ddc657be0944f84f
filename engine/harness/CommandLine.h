#pragma once
// The command line of sticker-rooms. Parsing never exits the process: the
// caller prints the message and ends with exitCode().
#include <string>
#include <vector>

#include "engine/harness/HarnessOptions.h"

namespace engine {

// The longest time a run, a scenario wait or a clock move may ask for: a
// century, whose microseconds still fit the engine's 64-bit clocks. Past it a
// value would overflow and end the run at once.
inline constexpr double kLongestSeconds = 100.0 * 365 * 86400;

struct CommandLine {
    enum class Outcome { Run, Help, Error };
    Outcome outcome = Outcome::Run;
    HarnessOptions options;
    std::string message;  // the usage for Help, the problem (and a hint) for Error

    // 0 to run or after --help, 2 for a bad command line.
    int exitCode() const { return outcome == Outcome::Error ? 2 : 0; }
};

// args excludes the program name.
CommandLine parseCommandLine(const std::vector<std::string>& args);
CommandLine parseCommandLine(int argc, const char* const* argv);
std::string usageText();

}  // namespace engine
