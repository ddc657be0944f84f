#pragma once
// The command line of sticker-rooms. Parsing never exits the process: the
// caller prints the message and ends with exitCode().
#include <string>
#include <vector>

#include "engine/harness/HarnessOptions.h"

namespace engine {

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
