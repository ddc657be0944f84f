#pragma once
// The player's key-value preference store: int32, float32 and string values
// under text keys, written through to SQLite so a value whose set returned
// survives a crash at any later moment.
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
    using std::runtime_error::runtime_error;
};

class PrefsStore {
public:
    enum class Type { Int, Float, String };
    struct Entry {
        std::string key;
        std::variant<int32_t, float, std::string> value;
    };

    // Opens (creating when absent) the store file; throws PrefsError when the
    // file cannot be opened or is not a store.
    static std::unique_ptr<PrefsStore> open(const std::filesystem::path& file);
    // A store that lives in memory only (tests that need no persistence).
    static std::unique_ptr<PrefsStore> openInMemory();

    virtual ~PrefsStore() = default;

    // A get of a missing key, or of a key stored with another type, answers def.
    virtual int32_t getInt(std::string_view key, int32_t def = 0) const = 0;
    virtual float getFloat(std::string_view key, float def = 0.0f) const = 0;
    virtual std::string getString(std::string_view key, std::string_view def = {}) const = 0;

    // Each set replaces the key's value and type and is committed before it returns.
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
