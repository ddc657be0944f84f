#pragma once
// The SQLite-backed preference store behind PrefsStore::open. One table of
// (key, type, value); each set is its own committed transaction in WAL mode,
// so a crash never loses a value whose set returned.
#include <mutex>
#include <string>

#include "engine/prefs/Prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePrefsStore final : public PrefsStore {
public:
    // sqlitePath is handed to SQLite as is (":memory:" for a store in memory);
    // label names the store in errors and log lines. Throws PrefsError.
    SqlitePrefsStore(const std::string& sqlitePath, std::string label, bool inMemory);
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

private:
    void close() noexcept;
    [[noreturn]] void fail(const std::string& what) const;
    void exec(const char* sql);
    std::string pragmaText(const char* sql);
    sqlite3_stmt* prepare(const char* sql);
    // Runs a statement that changes the table; throws when it did not commit.
    void write(sqlite3_stmt* stmt, std::string_view key, const char* action);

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
};

}  // namespace engine
