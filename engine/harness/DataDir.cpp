#include "engine/harness/DataDir.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

namespace engine {

namespace fs = std::filesystem;

std::filesystem::path defaultDataDir(const EnvLookup& env) {
    // The XDG rules ignore relative values: they would move with the working dir.
    if (auto xdg = env("XDG_DATA_HOME"); xdg && !xdg->empty() && fs::path(*xdg).is_absolute())
        return fs::path(*xdg) / "sticker-rooms";
    // An unset, empty or relative XDG_DATA_HOME lands here: with "data" there and HOME=/home/u the
    // answer is /home/u/.local/share/sticker-rooms.
    if (auto home = env("HOME"); home && !home->empty()) return fs::path(*home) / ".local" / "share" / "sticker-rooms";
    return fs::current_path() / "sticker-rooms-data";
}

std::filesystem::path defaultDataDir() {
    return defaultDataDir([](const char* name) -> std::optional<std::string> {
        if (const char* v = std::getenv(name)) return std::string(v);
        return std::nullopt;
    });
}

namespace {

// Appends to the file name itself, where the / operator would start a new path component:
// "prefs.sqlite3" with ".bad-1" gives "prefs.sqlite3.bad-1".
fs::path withSuffix(const fs::path& file, const std::string& suffix) {
    fs::path p = file;
    p += suffix;
    return p;
}

// The first "<file>.bad-<n>" that is free, for the store and its journal files alike.
fs::path freeBadName(const fs::path& file) {
    for (int n = 1;; ++n) {
        fs::path candidate = withSuffix(file, ".bad-" + std::to_string(n));
        std::error_code ec;
        if (!fs::exists(candidate, ec) && !fs::exists(withSuffix(candidate, "-wal"), ec)) return candidate;
    }
}

// Said once, on stderr whatever the log's echo, and in the log.
void tellPlayer(const std::string& text) {
    std::fprintf(stderr, "sticker-rooms: %s\n", text.c_str());
    log::error(text);
}

std::unique_ptr<PrefsStore> inMemoryBecause(const std::string& why) {
    tellPlayer("Progress cannot be saved: " + why + "; this run keeps its progress in memory only");
    return PrefsStore::openInMemory();
}

}  // namespace

std::unique_ptr<PrefsStore> openPrefsStoreOrMoveAside(const std::filesystem::path& file, bool folderWritable) {
    std::error_code ec;
    if (!folderWritable) {
        // What is stored still counts: read it, write nothing.
        if (fs::exists(file, ec)) return PrefsStore::openReadOnly(file);
        return inMemoryBecause("the data folder " + file.parent_path().string() + " cannot be written");
    }
    try {
        return PrefsStore::open(file);
    } catch (const PrefsError& first) {
        if (!fs::exists(file, ec)) {
            // Nothing to move: the folder itself is the trouble.
            return inMemoryBecause(std::string("the preference store cannot be created (") + first.what() + ")");
        }
        // A healthy store that is busy, locked or unreadable stays as it is.
        if (first.cause != PrefsError::Cause::NotAStore) throw;
        fs::path bad = freeBadName(file);
        fs::rename(file, bad, ec);
        if (ec) {
            return inMemoryBecause(std::string("the preference store cannot be opened (") + first.what() +
                                   ") and moving it aside to " + bad.string() + " failed (" + ec.message() + ")");
        }
        for (const char* journal : {"-wal", "-shm"}) {
            fs::path j = withSuffix(file, journal);
            if (fs::exists(j, ec)) fs::rename(j, withSuffix(bad, journal), ec);
        }
        log::error(std::string("Preference store cannot be opened: ") + first.what() + "; moved it aside to " +
                   bad.string() + " and started a fresh one");
        try {
            return PrefsStore::open(file);
        } catch (const PrefsError& second) {
            return inMemoryBecause(std::string("a fresh preference store cannot be created either (") + second.what() +
                                   ")");
        }
    }
}

DataDirLock::DataDirLock(const std::filesystem::path& dir) : file_(dir / "sticker-rooms.lock") {
    fd_ = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        problem_ = std::strerror(errno);
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        outcome_ = Outcome::Held;
        return;
    }
    const int err = errno;
    ::close(fd_);
    fd_ = -1;
    if (err == EWOULDBLOCK) outcome_ = Outcome::HeldElsewhere;
    else problem_ = std::strerror(err);
}

DataDirLock::~DataDirLock() {
    // Closing the descriptor drops the lock; the file stays for the next launch.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
