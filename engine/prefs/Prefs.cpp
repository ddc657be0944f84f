#include "engine/prefs/Prefs.h"

#include <atomic>
#include <cstdio>
#include <exception>
#include <system_error>

#include "engine/core/RunState.h"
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

std::unique_ptr<PrefsStore> PrefsStore::openReadOnly(const std::filesystem::path& file) {
    const std::string sqlitePath = file == ":memory:" ? "./:memory:" : file.string();
    return std::make_unique<SqlitePrefsStore>(sqlitePath, "\"" + file.string() + "\"", false, true);
}

std::unique_ptr<PrefsStore> PrefsStore::openInMemory() {
    return std::make_unique<SqlitePrefsStore>(":memory:", "in memory", true);
}

PrefsBatch::PrefsBatch() : PrefsBatch(prefs()) {}

PrefsBatch::PrefsBatch(PrefsStore& store) : store_(store), uncaught_(std::uncaught_exceptions()) {
    store_.beginBatch();
}

PrefsBatch::~PrefsBatch() {
    // An exception on its way through means the action did not finish: keep none of it.
    if (std::uncaught_exceptions() > uncaught_) {
        store_.rollbackBatch();
        return;
    }
    try {
        store_.commitBatch();
    } catch (const PrefsError& e) {
        std::fprintf(stderr, "[Prefs] %s\n", e.what());
    }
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

// The store belongs to whoever opened it (the harness); the pointer to it
// does not outlive the engine it served.
SR_RUN_STATE_RESET("the preference store") { setPrefs(nullptr); }

}  // namespace engine
