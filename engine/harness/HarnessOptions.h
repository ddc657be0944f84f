#pragma once
// How one run of the engine is set up, as the command line gives it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct HarnessOptions {
    bool headless = false;
    std::filesystem::path dataDir;     // empty: the platform's default (see DataDir.h)
    std::filesystem::path contentDir;  // empty: found next to the working dir or the binary
    std::int64_t stepUs = 16667;       // fixed step of headless runs and scenarios
    std::optional<std::int64_t> frames;
    std::optional<double> seconds;     // real (unscaled) seconds of frames
    std::filesystem::path scenario, screenshot;
    std::string device = "phone";
    bool devKeys = false;
    std::string firstScene;            // empty: content/config.json "firstScene"
    int autoplay = -1;                 // handed to the game; -1 when not asked for
    bool verbose = false;              // echo the engine log to stderr
    bool android = false;              // --platform android: the phone stand-in (its Home and Menu keys)
    std::string remoteConfig;          // --remote-config FILE|URL, handed to the game; empty: its default
    std::filesystem::path servicesPlan;  // the stand-in SDKs' plan; empty: content/services/default.json
};

}  // namespace engine
