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

// Opens the store file. A file SQLite reports as not a database or corrupt
// is logged, moved aside to "<file>.bad-<n>" (the first n not taken, with its
// -wal and -shm files) and replaced by a fresh store, so a damaged store is
// never lost silently. A busy, locked or unreadable store is never moved or
// replaced: the PrefsError goes to the caller, which ends the launch. When
// the folder cannot be written (folderWritable false, or a fresh file
// fails), the run carries on with the values in memory and says so on stderr
// and in the log.
std::unique_ptr<PrefsStore> openPrefsStoreOrMoveAside(const std::filesystem::path& file, bool folderWritable = true);

// An exclusive lock (flock) on "<dir>/sticker-rooms.lock", held while the
// object lives, so two launches never share one data dir.
class DataDirLock {
public:
    enum class Outcome { Held, HeldElsewhere, Unavailable };
    explicit DataDirLock(const std::filesystem::path& dir);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;
    Outcome outcome() const { return outcome_; }
    const std::filesystem::path& file() const { return file_; }
    // Why the lock is unavailable (the folder cannot be written, ...).
    const std::string& problem() const { return problem_; }

private:
    std::filesystem::path file_;
    int fd_ = -1;
    Outcome outcome_ = Outcome::Unavailable;
    std::string problem_;
};

}  // namespace engine
