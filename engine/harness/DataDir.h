#pragma once
// Where a run keeps what outlives it: the preference store and engine.log.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class PrefsStore;

// $XDG_DATA_HOME/sticker-rooms when that is set and absolute, else
// ~/.local/share/sticker-rooms; without a home, ./sticker-rooms-data.
// getenv is a parameter so the rule can be checked without touching the
// process's environment.
using EnvLookup = std::function<std::optional<std::string>(const char* name)>;
std::filesystem::path defaultDataDir(const EnvLookup& env);
std::filesystem::path defaultDataDir();

// Opens the store file. A file that will not open as a store is logged,
// moved aside to "<file>.bad-<n>" (the first n not taken, with its -wal and
// -shm files) and replaced by a fresh store, so a damaged store is never
// lost silently. When even a fresh file fails (a read-only folder), the run
// carries on with a store in memory and says so in the log.
std::unique_ptr<PrefsStore> openPrefsStoreOrMoveAside(const std::filesystem::path& file);

}  // namespace engine
