#include "engine/prefs/SqlitePrefsStore.h"

#include <sqlite3.h>

#include "engine/core/Log.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

namespace engine {
namespace {

// Lookups that fail leave a line in the log (and on stderr, where a broken
// store shows during start-up before the log file is open).
void logLine(const std::string& text) {
    log::error("[Prefs] " + text);
}

// Said once per store, on stderr whatever the log's echo, and in the log.
void tellPlayer(const std::string& text) {
    std::fprintf(stderr, "sticker-rooms: %s\n", text.c_str());
    log::error(text);
}

// The type column: the order of PrefsStore::Type, kept stable on disk.
constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;
constexpr int kTypeString = 2;

// How long a statement waits for a lock held by another connection before it gives up as busy: 5
// seconds.
constexpr int kBusyTimeoutMs = 5000;

PrefsError::Cause causeOf(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT: return PrefsError::Cause::NotAStore;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return PrefsError::Cause::Busy;
        case SQLITE_READONLY: return PrefsError::Cause::ReadOnly;
        default: return PrefsError::Cause::Other;
    }
}

// Leaves a shared statement clean for the next caller however we leave it.
struct StatementUse {
    sqlite3_stmt* stmt;
    explicit StatementUse(sqlite3_stmt* s) : stmt(s) {}
    // The reset ends the read transaction a lookup holds open after its row, and the clearing
    // drops pointers into caller memory bound with SQLITE_STATIC. Users declare this after their
    // lock_guard, so it is destroyed first and the cleanup still runs under the mutex.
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

// The key is parameter ?1 in each statement that takes one, so this serves all of them. The length
// is passed because a string_view need not end in a zero byte.
void bindKey(sqlite3_stmt* stmt, std::string_view key) {
    // The statement runs before the caller's key can go away.
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

std::string columnText(sqlite3_stmt* stmt, int col) {
    // The pointer belongs to SQLite and dies at the next step or reset, so the bytes are copied
    // out. The size is asked for after the text so that it counts the UTF-8 form, and it keeps
    // zero bytes inside a string.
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

// A row's value by what it holds: a number of either kind, a text, or
// something no setter of ours writes (a blob, a NULL outside a float).
struct SqlitePrefsStore::Stored {
    enum Kind { Whole, Real, Text, Other } kind = Other;
    std::int64_t whole = 0;
    double real = 0;
    const char* name = "a blob";

    static Stored of(sqlite3_stmt* stmt) {
        Stored v;
        const int type = sqlite3_column_int(stmt, 0);
        switch (sqlite3_column_type(stmt, 1)) {
            case SQLITE_INTEGER:
                v.kind = Whole, v.whole = sqlite3_column_int64(stmt, 1), v.name = "an integer";
                break;
            case SQLITE_FLOAT: v.kind = Real, v.real = sqlite3_column_double(stmt, 1), v.name = "a float"; break;
            case SQLITE_NULL:
                if (type == kTypeFloat) v.kind = Real, v.real = std::numeric_limits<double>::quiet_NaN();
                v.name = type == kTypeFloat ? "a float" : "null";
                break;
            case SQLITE_TEXT: v.kind = Text, v.name = "text"; break;
            default: break;
        }
        return v;
    }
};

SqlitePrefsStore::SqlitePrefsStore(const std::string& sqlitePath, std::string label, bool inMemory, bool openReadOnly)
    : label_(std::move(label)), inMemory_(inMemory) {
    const int flags = openReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int rc = sqlite3_open_v2(sqlitePath.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        close();
        // A file we may not even read is not a damaged store.
        throw PrefsError("cannot open preference store " + label_ + ": " + why, causeOf(rc));
    }
    bool readOnly = openReadOnly;
    try {
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        if (!inMemory_ && !readOnly) {
            // The first statement is where a file that is not a database shows.
            sqlite3_stmt* stmt = prepare("PRAGMA journal_mode=WAL");
            const int step = sqlite3_step(stmt);
            const std::string mode = step == SQLITE_ROW ? columnText(stmt, 0) : "";
            sqlite3_finalize(stmt);
            if ((step & 0xff) == SQLITE_READONLY || sqlite3_db_readonly(db_, "main") == 1) {
                readOnly = true;
            } else if (step != SQLITE_ROW && step != SQLITE_DONE) {
                fail(sqlite3_errmsg(db_), step);
            } else {
                if (mode != "wal") logLine("store " + label_ + " runs in journal mode " + mode + ", not WAL");
                // In WAL mode NORMAL syncs at checkpoints, not at every commit: a
                // commit that returned survives the process being killed at any
                // moment, and only a power cut can take the last few back (the
                // store itself stays whole). Outside WAL only FULL promises that.
                exec(mode == "wal" ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL");
            }
        }
        if (!readOnly) exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)");
        const std::string check = pragmaText("PRAGMA quick_check");
        if (check != "ok") fail("integrity check failed: " + check, SQLITE_CORRUPT);
        prepareStatements();
    } catch (...) {
        close();
        throw;
    }
    if (readOnly) moveToMemory(openReadOnly ? "is in a folder that cannot be written" : "is read-only");
}

void SqlitePrefsStore::prepareStatements() {
    get_ = prepare("SELECT type, value FROM prefs WHERE key = ?1");
    put_ = prepare(
        "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value");
    has_ = prepare("SELECT 1 FROM prefs WHERE key = ?1");
    delete_ = prepare("DELETE FROM prefs WHERE key = ?1");
    clear_ = prepare("DELETE FROM prefs");
    all_ = prepare("SELECT key, type, value FROM prefs ORDER BY key");
}

SqlitePrefsStore::~SqlitePrefsStore() {
    close();
}

void SqlitePrefsStore::close() noexcept {
    // Finalizing a null statement does nothing, so this also works after a constructor that
    // stopped halfway.
    for (sqlite3_stmt** s : {&get_, &put_, &has_, &delete_, &clear_, &all_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SqlitePrefsStore::fail(const std::string& what, int rc) const {
    throw PrefsError("cannot open preference store " + label_ + ": " + what, causeOf(rc));
}

void SqlitePrefsStore::exec(const char* sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        std::string why = err ? err : sqlite3_errmsg(db_);
        sqlite3_free(err);
        fail(why, rc);
    }
}

std::string SqlitePrefsStore::pragmaText(const char* sql) {
    sqlite3_stmt* stmt = prepare(sql);
    std::string text;
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) text = columnText(stmt, 0);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) fail(sqlite3_errstr(rc), rc);
    return text;
}

sqlite3_stmt* SqlitePrefsStore::prepare(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        const int code = sqlite3_extended_errcode(db_);
        // A statement that does not fit the table: a database, but not one of ours.
        const int cause = (code & 0xff) == SQLITE_ERROR ? SQLITE_NOTADB : code;
        fail(std::string("not a preference store (") + sqlite3_errmsg(db_) + ")", cause);
    }
    return stmt;
}

void SqlitePrefsStore::moveToMemory(const std::string& why) {
    // Everything this connection sees, its own uncommitted batch included.
    struct Row {
        std::string key;
        int type;
        int storage;
        std::int64_t whole;
        double real;
        std::string text;
    };
    std::vector<Row> rows;
    if (all_) {
        StatementUse use(all_);
        while (sqlite3_step(all_) == SQLITE_ROW) {
            Row r{columnText(all_, 0), sqlite3_column_int(all_, 1), sqlite3_column_type(all_, 2),
                  sqlite3_column_int64(all_, 2), sqlite3_column_double(all_, 2), columnText(all_, 2)};
            rows.push_back(std::move(r));
        }
    }
    if (db_ && batchDepth_ > 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    close();
    inMemory_ = true;
    sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    exec("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)");
    prepareStatements();
    for (const Row& r : rows) {
        StatementUse use(put_);
        bindKey(put_, r.key);
        sqlite3_bind_int(put_, 2, r.type);
        switch (r.storage) {
            case SQLITE_INTEGER: sqlite3_bind_int64(put_, 3, r.whole); break;
            case SQLITE_FLOAT: sqlite3_bind_double(put_, 3, r.real); break;
            case SQLITE_NULL: sqlite3_bind_null(put_, 3); break;
            default: sqlite3_bind_text(put_, 3, r.text.data(), int(r.text.size()), SQLITE_STATIC); break;
        }
        sqlite3_step(put_);
    }
    if (batchDepth_ > 0) sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
    tellPlayer("Progress cannot be saved: the preference store " + label_ + " " + why +
               "; this run keeps its progress in memory only");
}

bool SqlitePrefsStore::passWritePoint() {
    if (killed_) return false;
    if (killCountdown_ == 0) {
        // What a kill leaves: the open transaction never commits.
        if (batchDepth_ > 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        killed_ = true;
        return false;
    }
    if (killCountdown_ > 0) --killCountdown_;
    ++writePoints_;
    return true;
}

void SqlitePrefsStore::killAfterWritePoints(int points) {
    std::lock_guard lock(mutex_);
    killCountdown_ = points < 0 ? -1 : points;
}

void SqlitePrefsStore::write(sqlite3_stmt* SqlitePrefsStore::*stmt, std::string_view key,
                             const std::function<void(sqlite3_stmt*)>& bind) {
    if (!passWritePoint()) return;
    typeReported_.erase(std::string(key));
    for (int attempt = 0; attempt < 2; ++attempt) {
        int rc;
        {
            sqlite3_stmt* s = this->*stmt;
            StatementUse use(s);  // done with before a move to memory finalizes it
            if (s != clear_) bindKey(s, key);
            bind(s);
            rc = sqlite3_step(s);
        }
        if (rc == SQLITE_DONE) return;
        if (inMemory_) {
            logLine("write of \"" + std::string(key) + "\" failed even in memory: " + sqlite3_errmsg(db_));
            return;
        }
        moveToMemory(std::string("refused a write (") + sqlite3_errmsg(db_) + ")");
    }
}

void SqlitePrefsStore::reportType(std::string_view key, const char* stored, const char* wanted) const {
    if (!typeReported_.emplace(key).second) return;
    log::warning("[Prefs] \"" + std::string(key) + "\" in " + label_ + " holds " + stored + ", not " + wanted +
                 ": it reads as the default and is kept as stored until the game writes it");
}

int32_t SqlitePrefsStore::getInt(std::string_view key, int32_t def) const {
    std::lock_guard lock(mutex_);
    StatementUse use(get_);
    bindKey(get_, key);
    if (!stepRow(db_, get_, label_)) return def;
    const Stored v = Stored::of(get_);
    constexpr auto lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    if (v.kind == Stored::Whole && v.whole >= lo && v.whole <= hi) return static_cast<int32_t>(v.whole);
    // A whole number written as a float reads as that number.
    if (v.kind == Stored::Real && v.real >= lo && v.real <= hi && std::trunc(v.real) == v.real)
        return static_cast<int32_t>(v.real);
    reportType(key, v.kind == Stored::Whole || v.kind == Stored::Real ? "a number outside the integers" : v.name,
               "an integer");
    return def;
}

float SqlitePrefsStore::getFloat(std::string_view key, float def) const {
    std::lock_guard lock(mutex_);
    StatementUse use(get_);
    bindKey(get_, key);
    if (!stepRow(db_, get_, label_)) return def;
    const Stored v = Stored::of(get_);
    if (v.kind == Stored::Real) return static_cast<float>(v.real);
    if (v.kind == Stored::Whole) return static_cast<float>(v.whole);
    reportType(key, v.name, "a float");
    return def;
}

std::string SqlitePrefsStore::getString(std::string_view key, std::string_view def) const {
    std::lock_guard lock(mutex_);
    StatementUse use(get_);
    bindKey(get_, key);
    if (!stepRow(db_, get_, label_)) return std::string(def);
    const Stored v = Stored::of(get_);
    if (v.kind == Stored::Text) return columnText(get_, 1);
    reportType(key, v.name, "text");
    return std::string(def);
}

void SqlitePrefsStore::setInt(std::string_view key, int32_t value) {
    std::lock_guard lock(mutex_);
    write(&SqlitePrefsStore::put_, key, [value](sqlite3_stmt* s) {
        sqlite3_bind_int(s, 2, kTypeInt);
        sqlite3_bind_int64(s, 3, value);
    });
}

void SqlitePrefsStore::setFloat(std::string_view key, float value) {
    std::lock_guard lock(mutex_);
    write(&SqlitePrefsStore::put_, key, [value](sqlite3_stmt* s) {
        sqlite3_bind_int(s, 2, kTypeFloat);
        // A float widens to double exactly, so it reads back as the same float.
        sqlite3_bind_double(s, 3, static_cast<double>(value));
    });
}

void SqlitePrefsStore::setString(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    write(&SqlitePrefsStore::put_, key, [value](sqlite3_stmt* s) {
        sqlite3_bind_int(s, 2, kTypeString);
        sqlite3_bind_text(s, 3, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    });
}

bool SqlitePrefsStore::hasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    StatementUse use(has_);
    bindKey(has_, key);
    return stepRow(db_, has_, label_);
}

void SqlitePrefsStore::deleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    write(&SqlitePrefsStore::delete_, key, [](sqlite3_stmt*) {});
}

void SqlitePrefsStore::deleteAll() {
    std::lock_guard lock(mutex_);
    typeReported_.clear();
    write(&SqlitePrefsStore::clear_, {}, [](sqlite3_stmt*) {});
}

void SqlitePrefsStore::flush() {
    if (inMemory_ || killed_) return;
    std::lock_guard lock(mutex_);
    // Inside a batch the checkpoint waits for the commit.
    if (batchDepth_ > 0) {
        flushAfterCommit_ = true;
        return;
    }
    flushAfterCommit_ = false;
    // Nothing is lost when this fails (the log already holds every commit),
    // so a busy reader only earns a log line.
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) logLine("checkpoint of " + label_ + " failed: " + sqlite3_errmsg(db_));
}

void SqlitePrefsStore::beginBatch() {
    std::lock_guard lock(mutex_);
    if (batchDepth_++ > 0 || killed_) return;
    batchFailed_ = false;
    char* err = nullptr;
    // IMMEDIATE takes the write lock now, so a busy store shows here, before any write.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, &err) != SQLITE_OK) {
        std::string why = err ? err : sqlite3_errmsg(db_);
        sqlite3_free(err);
        if (inMemory_) {
            logLine("cannot begin a write to " + label_ + ": " + why);
            return;
        }
        // moveToMemory begins the batch's transaction in memory.
        moveToMemory("refused a write (" + why + ")");
    }
}

void SqlitePrefsStore::commitBatch() {
    std::lock_guard lock(mutex_);
    if (batchDepth_ == 0 || batchDepth_ > 1) {
        if (batchDepth_ > 0) --batchDepth_;
        return;
    }
    // An inner batch ended by an exception spoils the whole action.
    if (batchFailed_ || killed_) {
        if (!killed_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        batchDepth_ = 0;
        return;
    }
    if (!passWritePoint()) {
        batchDepth_ = 0;
        return;
    }
    char* err = nullptr;
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, &err) != SQLITE_OK) {
        std::string why = err ? err : sqlite3_errmsg(db_);
        sqlite3_free(err);
        if (!inMemory_) {
            // The batch's writes are still visible to this connection: keep them in memory.
            moveToMemory("refused a write (" + why + ")");
            sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        } else {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            logLine("cannot commit to " + label_ + ": " + why);
        }
    }
    batchDepth_ = 0;
    if (flushAfterCommit_) flush();
}

void SqlitePrefsStore::rollbackBatch() {
    std::lock_guard lock(mutex_);
    if (batchDepth_ == 0 || --batchDepth_ > 0) {
        batchFailed_ = true;
        return;
    }
    if (!killed_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

std::vector<PrefsStore::Entry> SqlitePrefsStore::all() const {
    std::lock_guard lock(mutex_);
    StatementUse use(all_);
    std::vector<Entry> entries;
    int rc;
    // Keys come in SQLite's default byte order, so "B" precedes "a".
    while ((rc = sqlite3_step(all_)) == SQLITE_ROW) {
        Entry e;
        e.key = columnText(all_, 0);
        switch (sqlite3_column_int(all_, 1)) {
            case kTypeInt: e.value = static_cast<int32_t>(sqlite3_column_int64(all_, 2)); break;
            case kTypeFloat: e.value = columnFloat(all_, 2); break;
            case kTypeString: e.value = columnText(all_, 2); break;
            // The continue belongs to the while loop, so push_back is skipped too.
            default: continue;  // a row no setter of ours wrote
        }
        entries.push_back(std::move(e));
    }
    // An error partway also ends the loop; the rows gathered until then are still returned.
    if (rc != SQLITE_DONE) logLine("listing " + label_ + " stopped early: " + sqlite3_errmsg(db_));
    return entries;
}

}  // namespace engine
