#pragma once
// What the harness reads from the content folder before the engine starts:
// content/config.json (first scene, application identity) and
// content/devices.json (the screen profiles --device picks from).
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Screen.h"

namespace engine {

struct ContentConfig {
    std::string firstScene;                // empty when the file names none
    std::optional<std::string> identifier;  // overrides Application's default
    std::optional<std::string> version;
};

// A missing or malformed file is logged and answers the defaults.
ContentConfig loadContentConfig(const std::filesystem::path& contentDir);

// Profiles by name. A missing or malformed file is logged and answers the
// built-in "phone" (1080 x 1920, the whole screen safe); a malformed entry
// is logged and skipped.
std::map<std::string, DeviceProfile> loadDeviceProfiles(const std::filesystem::path& contentDir);

// The content folder when none is given: ./content, else a "content" folder
// holding config.json in the binary's folder or one of its parents (a build
// tree lives inside the source tree). Empty when there is none.
std::filesystem::path findContentDir(const std::filesystem::path& executable);

}  // namespace engine
