#pragma once
// The player's key-value preference store: int32, float32 and string values
// under text keys, written through to SQLite so a value whose set returned
// survives the process being killed at any later moment (a power cut may take
// back the last few commits, never the store).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

struct PrefsError : std::runtime_error {
    // What kept the store from opening. Only NotAStore (SQLite calls the file
    // not a database, or corrupt) may be moved aside: the others name a
    // healthy store that must not be replaced.
    enum class Cause { NotAStore, Busy, ReadOnly, Other };
    explicit PrefsError(const std::string& what, Cause why = Cause::Other) : std::runtime_error(what), cause(why) {}
    Cause cause;
};

class PrefsStore {
public:
    enum class Type { Int, Float, String };
    struct Entry {
        std::string key;
        std::variant<int32_t, float, std::string> value;
    };

    // Opens (creating when absent) the store file; throws PrefsError when the
    // file cannot be opened or is not a store. A store file that SQLite can
    // only read opens with its values copied into memory: savesToDisk() is
    // then false and the store says so once (stderr and the log).
    static std::unique_ptr<PrefsStore> open(const std::filesystem::path& file);
    // The file's values copied into memory, the file only read (a data dir
    // that cannot be written); savesToDisk() is false.
    static std::unique_ptr<PrefsStore> openReadOnly(const std::filesystem::path& file);
    // A store that lives in memory only (tests that need no persistence).
    static std::unique_ptr<PrefsStore> openInMemory();

    virtual ~PrefsStore() = default;

    // A get of a missing key answers def. A whole number stored as a float
    // (or the other way round) reads as that number when it fits; a value of
    // any other type answers def, logs one line naming the key and the stored
    // type, and stays as stored until a set of that key replaces it.
    virtual int32_t getInt(std::string_view key, int32_t def = 0) const = 0;
    virtual float getFloat(std::string_view key, float def = 0.0f) const = 0;
    virtual std::string getString(std::string_view key, std::string_view def = {}) const = 0;

    // Each set replaces the key's value and type and is committed before it
    // returns. A set never throws: when the disk refuses a write, the store
    // says so once and keeps every value in memory for the rest of the run.
    virtual void setInt(std::string_view key, int32_t value) = 0;
    virtual void setFloat(std::string_view key, float value) = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;

    virtual bool hasKey(std::string_view key) const = 0;
    virtual void deleteKey(std::string_view key) = 0;
    virtual void deleteAll() = 0;
    // Writes are already durable; flush checkpoints the write-ahead log.
    virtual void flush() = 0;

    // Every stored key in key order (for dumps and tests).
    virtual std::vector<Entry> all() const = 0;

    // Writes between a begin and its matching commit land in one transaction:
    // a kill before the outermost commit leaves none of them. Batches nest;
    // only the outermost one commits. Use PrefsBatch rather than these.
    virtual void beginBatch() = 0;
    virtual void commitBatch() = 0;
    // Drops every write since the outermost begin (a batch left by an exception).
    virtual void rollbackBatch() = 0;

    // False while progress cannot reach the disk (a read-only store, a write
    // the disk refused, a store in memory).
    virtual bool savesToDisk() const = 0;

    // Test hook standing in for a kill of the process: after `points` more
    // write points (a statement that changes the store, or a commit), the
    // store acts as if the process had died there: an open transaction is
    // rolled back and every later write is dropped. Negative disarms it.
    virtual void killAfterWritePoints(int points) = 0;
    // Write points passed so far (to arm the hook at each one in turn).
    virtual std::int64_t writePoints() const = 0;
};

// One player action, one commit: every write made while a PrefsBatch lives is
// committed together when the outermost one ends normally, and dropped when it
// ends by an exception.
class PrefsBatch {
public:
    PrefsBatch();
    explicit PrefsBatch(PrefsStore& store);
    ~PrefsBatch();
    PrefsBatch(const PrefsBatch&) = delete;
    PrefsBatch& operator=(const PrefsBatch&) = delete;

private:
    PrefsStore& store_;
    int uncaught_;
};

// The store the game reads and writes. The harness installs one before the
// first scene loads; tests install a fresh one per test.
PrefsStore& prefs();
void setPrefs(PrefsStore* store);

}  // namespace engine
