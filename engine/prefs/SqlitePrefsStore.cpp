#include "engine/prefs/SqlitePrefsStore.h"

#include <sqlite3.h>

#include <cstdio>
#include <limits>
#include <utility>

namespace engine {
namespace {

// Stands in for the engine log until the prefs module can reach it.
void logLine(const std::string& text) {
    std::fprintf(stderr, "[Prefs] %s\n", text.c_str());
}

// The type column: the order of PrefsStore::Type, kept stable on disk.
constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;
constexpr int kTypeString = 2;

constexpr int kBusyTimeoutMs = 5000;

// Leaves a shared statement clean for the next caller however we leave it.
struct StatementUse {
    sqlite3_stmt* stmt;
    explicit StatementUse(sqlite3_stmt* s) : stmt(s) {}
    ~StatementUse() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
};

// Steps a lookup; a failure (a busy or broken file) reads as a missing key
// and leaves a log line.
bool stepRow(sqlite3* db, sqlite3_stmt* stmt, const std::string& label) {
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) logLine("read from " + label + " failed: " + sqlite3_errmsg(db));
    return false;
}

void bindKey(sqlite3_stmt* stmt, std::string_view key) {
    // The statement runs before the caller's key can go away.
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

std::string columnText(sqlite3_stmt* stmt, int col) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
    if (!text) return {};
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, col)));
}

// SQLite keeps a NaN as NULL; give it back as the NaN it was.
float columnFloat(sqlite3_stmt* stmt, int col) {
    if (sqlite3_column_type(stmt, col) == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(sqlite3_column_double(stmt, col));
}

}  // namespace

SqlitePrefsStore::SqlitePrefsStore(const std::string& sqlitePath, std::string label, bool inMemory)
    : label_(std::move(label)), inMemory_(inMemory) {
    const int rc = sqlite3_open_v2(sqlitePath.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        close();
        throw PrefsError("cannot open preference store " + label_ + ": " + why);
    }
    try {
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        if (!inMemory_) {
            // The first statement is where a file that is not a database shows.
            const std::string mode = pragmaText("PRAGMA journal_mode=WAL");
            if (mode != "wal") logLine("store " + label_ + " runs in journal mode " + mode + ", not WAL");
            // Every commit is synced: a set that returned survives a crash.
            exec("PRAGMA synchronous=FULL");
        }
        exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)");
        const std::string check = pragmaText("PRAGMA quick_check");
        if (check != "ok") fail("integrity check failed: " + check);

        get_ = prepare("SELECT type, value FROM prefs WHERE key = ?1");
        put_ = prepare(
            "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
            "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value");
        has_ = prepare("SELECT 1 FROM prefs WHERE key = ?1");
        delete_ = prepare("DELETE FROM prefs WHERE key = ?1");
        clear_ = prepare("DELETE FROM prefs");
        all_ = prepare("SELECT key, type, value FROM prefs ORDER BY key");
    } catch (...) {
        close();
        throw;
    }
}

SqlitePrefsStore::~SqlitePrefsStore() {
    close();
}

void SqlitePrefsStore::close() noexcept {
    for (sqlite3_stmt** s : {&get_, &put_, &has_, &delete_, &clear_, &all_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SqlitePrefsStore::fail(const std::string& what) const {
    throw PrefsError("cannot open preference store " + label_ + ": " + what);
}

void SqlitePrefsStore::exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string why = err ? err : sqlite3_errmsg(db_);
        sqlite3_free(err);
        fail(why);
    }
}

std::string SqlitePrefsStore::pragmaText(const char* sql) {
    sqlite3_stmt* stmt = prepare(sql);
    std::string text;
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) text = columnText(stmt, 0);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) fail(sqlite3_errstr(rc));
    return text;
}

sqlite3_stmt* SqlitePrefsStore::prepare(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
        fail(std::string("not a preference store (") + sqlite3_errmsg(db_) + ")");
    }
    return stmt;
}

void SqlitePrefsStore::write(sqlite3_stmt* stmt, std::string_view key, const char* action) {
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) {
        throw PrefsError(std::string("cannot ") + action + " preference \"" + std::string(key) + "\" in " +
                         label_ + ": " + sqlite3_errmsg(db_));
    }
}

int32_t SqlitePrefsStore::getInt(std::string_view key, int32_t def) const {
    std::lock_guard lock(mutex_);
    StatementUse use(get_);
    bindKey(get_, key);
    if (!stepRow(db_, get_, label_) || sqlite3_column_int(get_, 0) != kTypeInt) return def;
    return static_cast<int32_t>(sqlite3_column_int64(get_, 1));
}

float SqlitePrefsStore::getFloat(std::string_view key, float def) const {
    std::lock_guard lock(mutex_);
    StatementUse use(get_);
    bindKey(get_, key);
    if (!stepRow(db_, get_, label_) || sqlite3_column_int(get_, 0) != kTypeFloat) return def;
    return columnFloat(get_, 1);
}

std::string SqlitePrefsStore::getString(std::string_view key, std::string_view def) const {
    std::lock_guard lock(mutex_);
    StatementUse use(get_);
    bindKey(get_, key);
    if (!stepRow(db_, get_, label_) || sqlite3_column_int(get_, 0) != kTypeString) return std::string(def);
    return columnText(get_, 1);
}

void SqlitePrefsStore::setInt(std::string_view key, int32_t value) {
    std::lock_guard lock(mutex_);
    StatementUse use(put_);
    bindKey(put_, key);
    sqlite3_bind_int(put_, 2, kTypeInt);
    sqlite3_bind_int64(put_, 3, value);
    write(put_, key, "set");
}

void SqlitePrefsStore::setFloat(std::string_view key, float value) {
    std::lock_guard lock(mutex_);
    StatementUse use(put_);
    bindKey(put_, key);
    sqlite3_bind_int(put_, 2, kTypeFloat);
    // A float widens to double exactly, so it reads back as the same float.
    sqlite3_bind_double(put_, 3, static_cast<double>(value));
    write(put_, key, "set");
}

void SqlitePrefsStore::setString(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    StatementUse use(put_);
    bindKey(put_, key);
    sqlite3_bind_int(put_, 2, kTypeString);
    sqlite3_bind_text(put_, 3, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    write(put_, key, "set");
}

bool SqlitePrefsStore::hasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    StatementUse use(has_);
    bindKey(has_, key);
    return stepRow(db_, has_, label_);
}

void SqlitePrefsStore::deleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    StatementUse use(delete_);
    bindKey(delete_, key);
    write(delete_, key, "delete");
}

void SqlitePrefsStore::deleteAll() {
    std::lock_guard lock(mutex_);
    StatementUse use(clear_);
    const int rc = sqlite3_step(clear_);
    if (rc != SQLITE_DONE) {
        throw PrefsError("cannot delete the preferences in " + label_ + ": " + sqlite3_errmsg(db_));
    }
}

void SqlitePrefsStore::flush() {
    if (inMemory_) return;
    std::lock_guard lock(mutex_);
    // Nothing is lost when this fails (the log already holds every commit),
    // so a busy reader only earns a log line.
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) logLine("checkpoint of " + label_ + " failed: " + sqlite3_errmsg(db_));
}

void SqlitePrefsStore::beginBatch() {
    std::lock_guard lock(mutex_);
    if (batchDepth_++ > 0) return;
    batchFailed_ = false;
    char* err = nullptr;
    // IMMEDIATE takes the write lock now, so a busy store fails here, before any write.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, &err) != SQLITE_OK) {
        std::string why = err ? err : sqlite3_errmsg(db_);
        sqlite3_free(err);
        batchDepth_ = 0;
        throw PrefsError("cannot begin a write to " + label_ + ": " + why);
    }
}

void SqlitePrefsStore::commitBatch() {
    std::lock_guard lock(mutex_);
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    // An inner batch ended by an exception spoils the whole action.
    if (batchFailed_) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return;
    }
    char* err = nullptr;
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, &err) != SQLITE_OK) {
        std::string why = err ? err : sqlite3_errmsg(db_);
        sqlite3_free(err);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw PrefsError("cannot commit to " + label_ + ": " + why);
    }
}

void SqlitePrefsStore::rollbackBatch() {
    std::lock_guard lock(mutex_);
    if (batchDepth_ == 0 || --batchDepth_ > 0) {
        batchFailed_ = true;
        return;
    }
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

std::vector<PrefsStore::Entry> SqlitePrefsStore::all() const {
    std::lock_guard lock(mutex_);
    StatementUse use(all_);
    std::vector<Entry> entries;
    int rc;
    while ((rc = sqlite3_step(all_)) == SQLITE_ROW) {
        Entry e;
        e.key = columnText(all_, 0);
        switch (sqlite3_column_int(all_, 1)) {
            case kTypeInt: e.value = static_cast<int32_t>(sqlite3_column_int64(all_, 2)); break;
            case kTypeFloat: e.value = columnFloat(all_, 2); break;
            case kTypeString: e.value = columnText(all_, 2); break;
            default: continue;  // a row no setter of ours wrote
        }
        entries.push_back(std::move(e));
    }
    if (rc != SQLITE_DONE) logLine("listing " + label_ + " stopped early: " + sqlite3_errmsg(db_));
    return entries;
}

}  // namespace engine
