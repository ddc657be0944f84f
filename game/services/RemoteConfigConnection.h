#pragma once
// Points the remote-configuration stand-in at the run's source: a script
// file, an http(s) address that every fetch reads, or - when the player
// gives none - the shipped content/remote/default.json. No network is
// contacted unless the player passes an address.
#include <filesystem>
#include <string>

namespace remoteconfig {

inline constexpr const char* kDefaultFile = "remote/default.json";

// A file that cannot be read or parsed gets one log line naming it and the
// JSON path, then the default file; a broken default file an empty
// configuration (every key takes its missing-key default).
void connect(const std::filesystem::path& contentDir, const std::string& source);

bool isWebAddress(const std::string& source);

}  // namespace remoteconfig
