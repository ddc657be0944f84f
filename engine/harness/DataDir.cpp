/*
 * Chooses the folder for a run's lasting files and opens the preference store in it, whatever
 * state the store file is in. A file that fails to open is renamed together with its journals
 * before a fresh one is created under the old name. Where neither the old nor a fresh file can be
 * used, the caller gets a store in memory, so a PrefsError from opening the file does not end the
 * run.
 */
#include "engine/harness/DataDir.h"

#include <cstdlib>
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

}  // namespace

std::unique_ptr<PrefsStore> openPrefsStoreOrMoveAside(const std::filesystem::path& file) {
    try {
        return PrefsStore::open(file);
    } catch (const PrefsError& first) {
        std::error_code ec;
        if (!fs::exists(file, ec)) {
            // Nothing to move: the folder itself is the trouble.
            log::error(std::string("Preference store cannot be created: ") + first.what() +
                       "; this run keeps its preferences in memory only");
            return PrefsStore::openInMemory();
        }
        fs::path bad = freeBadName(file);
        fs::rename(file, bad, ec);
        // The damaged file still holds the name, so a fresh store cannot take its place and memory
        // is the only choice left.
        if (ec) {
            log::error(std::string("Preference store cannot be opened: ") + first.what() + "; moving it aside to " +
                       bad.string() + " failed (" + ec.message() + "); this run keeps its preferences in memory only");
            return PrefsStore::openInMemory();
        }
        // SQLite finds its journals by the database's name, so they must follow the rename:
        // "prefs.sqlite3-wal" becomes "prefs.sqlite3.bad-1-wal". A log left behind would sit
        // beside the fresh store, and the old one would lose changes not yet copied into its main
        // file.
        for (const char* journal : {"-wal", "-shm"}) {
            fs::path j = withSuffix(file, journal);
            if (fs::exists(j, ec)) fs::rename(j, withSuffix(bad, journal), ec);
        }
        log::error(std::string("Preference store cannot be opened: ") + first.what() + "; moved it aside to " +
                   bad.string() + " and started a fresh one");
        try {
            return PrefsStore::open(file);
        } catch (const PrefsError& second) {
            log::error(std::string("A fresh preference store cannot be created either: ") + second.what() +
                       "; this run keeps its preferences in memory only");
            return PrefsStore::openInMemory();
        }
    }
}

}  // namespace engine
