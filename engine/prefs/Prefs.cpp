/*
 * Creates SQLite preference stores and keeps the pointer to the one in use for the whole process.
 * The caller owns the opened store; setPrefs only borrows it, so it must stay alive while
 * installed.
 */
#include "engine/prefs/Prefs.h"

#include <atomic>
#include <system_error>

#include "engine/prefs/SqlitePrefsStore.h"

namespace engine {
namespace {

std::atomic<PrefsStore*> currentStore{nullptr};

}  // namespace

std::unique_ptr<PrefsStore> PrefsStore::open(const std::filesystem::path& file) {
    const std::string label = "\"" + file.string() + "\"";
    if (file.has_parent_path()) {
        std::error_code ec;
        // A directory that already exists is no error here.
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) throw PrefsError("cannot open preference store " + label + ": " + ec.message());
    }
    // A bare ":memory:" would otherwise be taken for SQLite's in-memory name.
    const std::string sqlitePath = file == ":memory:" ? "./:memory:" : file.string();
    return std::make_unique<SqlitePrefsStore>(sqlitePath, label, false);
}

std::unique_ptr<PrefsStore> PrefsStore::openInMemory() {
    return std::make_unique<SqlitePrefsStore>(":memory:", "in memory", true);
}

PrefsStore& prefs() {
    // Loaded once, so the pointer checked is the one returned even if setPrefs runs in between.
    PrefsStore* store = currentStore.load();
    if (!store) throw PrefsError("no preference store installed");
    return *store;
}

void setPrefs(PrefsStore* store) {
    currentStore.store(store);
}

}  // namespace engine
