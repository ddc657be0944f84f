#pragma once
// The SQLite-backed preference store behind PrefsStore::open. One table of
// (key, type, value); each set (or batch) is its own committed transaction in
// WAL mode, so a killed process never loses a value whose set returned.
#include <functional>
#include <mutex>
#include <set>
#include <string>

#include "engine/prefs/Prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePrefsStore final : public PrefsStore {
public:
    // sqlitePath is handed to SQLite as is (":memory:" for a store in memory);
    // label names the store in errors and log lines. Throws PrefsError.
    // readOnly: open the file for reading only and keep its values in memory.
    SqlitePrefsStore(const std::string& sqlitePath, std::string label, bool inMemory, bool readOnly = false);
    ~SqlitePrefsStore() override;

    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    int32_t getInt(std::string_view key, int32_t def) const override;
    float getFloat(std::string_view key, float def) const override;
    std::string getString(std::string_view key, std::string_view def) const override;

    void setInt(std::string_view key, int32_t value) override;
    void setFloat(std::string_view key, float value) override;
    void setString(std::string_view key, std::string_view value) override;

    bool hasKey(std::string_view key) const override;
    void deleteKey(std::string_view key) override;
    void deleteAll() override;
    void flush() override;

    std::vector<Entry> all() const override;

    void beginBatch() override;
    void commitBatch() override;
    void rollbackBatch() override;

    bool savesToDisk() const override { return !inMemory_; }
    void killAfterWritePoints(int points) override;
    std::int64_t writePoints() const override { return writePoints_; }

private:
    struct Stored;  // one row as read, with its storage class

    void close() noexcept;
    [[noreturn]] void fail(const std::string& what, int rc) const;
    void exec(const char* sql);
    std::string pragmaText(const char* sql);
    sqlite3_stmt* prepare(const char* sql);
    void prepareStatements();
    // Runs a statement that changes the table (bind fills its parameters);
    // when the disk refuses it, the store moves to memory and runs it there.
    void write(sqlite3_stmt* SqlitePrefsStore::*stmt, std::string_view key,
               const std::function<void(sqlite3_stmt*)>& bind);
    // The rest of the run keeps every value (this connection's uncommitted
    // writes included) in memory; said once on stderr and in the log.
    void moveToMemory(const std::string& why);
    // False once the kill hook has fired; counts the write point otherwise.
    bool passWritePoint();
    // One log line per key whose stored type a getter cannot read.
    void reportType(std::string_view key, const char* stored, const char* wanted) const;

    std::string label_;
    bool inMemory_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* has_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* clear_ = nullptr;
    sqlite3_stmt* all_ = nullptr;
    // One connection and its prepared statements are shared by every caller.
    mutable std::recursive_mutex mutex_;
    // Open batches; the transaction is begun at 0 -> 1 and ended at 1 -> 0.
    int batchDepth_ = 0;
    bool batchFailed_ = false;
    bool flushAfterCommit_ = false;
    mutable std::set<std::string, std::less<>> typeReported_;
    int killCountdown_ = -1;
    bool killed_ = false;
    std::int64_t writePoints_ = 0;
};

}  // namespace engine
