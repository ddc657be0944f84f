// The store under faults a player's machine produces: rows of the wrong type,
// a store another process holds, a file that can only be read, and a kill
// between the writes of one action.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

namespace {

using engine::PrefsError;
using engine::PrefsStore;
namespace log = engine::log;

std::string slurp(const std::filesystem::path& f) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs SQL on the store file through a connection of its own, as a hand edit
// or another program would.
void sql(const std::filesystem::path& file, const std::string& statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

TEST(PrefsFault, WrongTypedRowsReadAsTheNumberOrTheDefaultAndStayAsStored) {
    struct Case {
        const char* row;  // type column, value
        enum { Int, Float, Text } read;
        std::string want;    // what the getter answers (defaults: int 1, float 0.5, text "def")
        const char* logged;  // the stored type named in the log line; nullptr when none is due
    };
    const std::vector<Case> cases = {
        // Gold written by another build as an integer reads as that number.
        {"1, 1200", Case::Float, "1200", nullptr},
        {"0, 1200", Case::Float, "1200", nullptr},
        {"1, 10.0", Case::Int, "10", nullptr},
        {"0, 7", Case::Int, "7", nullptr},
        // Anything else keeps the default and says what is stored.
        {"2, '10'", Case::Int, "1", "holds text, not an integer"},
        {"0, 'ten'", Case::Int, "1", "holds text, not an integer"},
        {"2, '1200'", Case::Float, "0.5", "holds text, not a float"},
        {"1, 10.5", Case::Int, "1", "holds a number outside the integers, not an integer"},
        {"0, 4476460197", Case::Int, "1", "holds a number outside the integers, not an integer"},
        {"1, 1e300", Case::Int, "1", "holds a number outside the integers, not an integer"},
        {"1, NULL", Case::Int, "1", "holds a number outside the integers, not an integer"},
        {"0, NULL", Case::Int, "1", "holds null, not an integer"},
        {"0, x'00ff'", Case::Int, "1", "holds a blob, not an integer"},
        {"0, 3", Case::Text, "def", "holds an integer, not text"},
        {"1, 2.5", Case::Text, "def", "holds a float, not text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        TempDir dir;
        const auto file = dir.file("prefs.db");
        PrefsStore::open(file).reset();  // the table
        sql(file, std::string("INSERT INTO prefs VALUES ('Key', ") + c.row + ")");
        auto store = PrefsStore::open(file);
        log::clearCaptured();
        std::string got;
        for (int read = 0; read < 3; ++read) {  // three reads, one line
            switch (c.read) {
                case Case::Int: got = std::to_string(store->getInt("Key", 1)); break;
                case Case::Float: {
                    std::ostringstream s;
                    s << store->getFloat("Key", 0.5f);
                    got = s.str();
                    break;
                }
                case Case::Text: got = store->getString("Key", "def"); break;
            }
        }
        EXPECT_EQ(got, c.want);
        if (c.logged) {
            EXPECT_EQ(log::count(std::string("\"Key\" in \"") + file.string() + "\" " + c.logged), 1u);
        } else {
            EXPECT_EQ(log::count("\"Key\""), 0u);
        }
        // Reading never rewrites it; the game's own set does, and reads back.
        EXPECT_TRUE(store->hasKey("Key"));
        store->setInt("Key", 5);
        EXPECT_EQ(store->getInt("Key", 1), 5);
    }
}

TEST(PrefsFault, AStoreAnotherConnectionHoldsFailsAsBusyAndIsLeftAlone) {
    TempDir dir;
    const auto file = dir.file("prefs.db");
    PrefsStore::open(file)->setInt("HighestRoom", 10);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET value = 10;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    try {
        PrefsStore::open(file);
        ADD_FAILURE() << "opened a store another connection holds";
    } catch (const PrefsError& e) {
        EXPECT_EQ(e.cause, PrefsError::Cause::Busy) << e.what();
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("locked"), std::string::npos) << e.what();
    }
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(PrefsStore::open(file)->getInt("HighestRoom"), 10);
}

// SQLite treats a file whose header asks for a newer writer as read-only: a
// read-only store without file permissions (the tests may run as root).
void makeReadOnly(const std::filesystem::path& file) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(18);
    f.put('\x03');
}

TEST(PrefsFault, AReadOnlyStorePlaysOnInMemorySaidOnceAndNeverThrows) {
    TempDir dir;
    const auto file = dir.file("prefs.db");
    {
        auto store = PrefsStore::open(file);
        store->setFloat("Gold", 1200.0f);
        store->setInt("HighestRoom", 10);
        store->flush();
    }
    makeReadOnly(file);
    const std::string before = slurp(file);
    log::clearCaptured();
    testing::internal::CaptureStderr();
    auto store = PrefsStore::open(file);
    EXPECT_FALSE(store->savesToDisk());
    EXPECT_EQ(store->getFloat("Gold"), 1200.0f);
    EXPECT_EQ(store->getInt("HighestRoom", 1), 10);
    {
        engine::PrefsBatch action(*store);
        store->setFloat("Gold", 1300.0f);
        store->setInt("HighestRoom", 11);
    }
    store->setString("LAN", "0");
    store->deleteKey("HighestRoom");
    store->flush();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(store->getFloat("Gold"), 1300.0f);
    EXPECT_EQ(store->getString("LAN"), "0");
    EXPECT_FALSE(store->hasKey("HighestRoom"));
    const std::string said = "Progress cannot be saved: the preference store \"" + file.string() + "\" is read-only";
    EXPECT_EQ(log::count(said), 1u);
    EXPECT_NE(err.find(said), std::string::npos) << err;
    store.reset();
    EXPECT_EQ(slurp(file), before);
}

TEST(PrefsFault, AKillBetweenTheWritesOfOneActionLeavesAllOrNone) {
    // One action: a level's reward and progress together.
    auto action = [](PrefsStore& s) {
        engine::PrefsBatch batch(s);
        s.setFloat("Gold", 1300.0f);
        s.setInt("HighestRoom", 3);
        s.setInt("HintNumber", 1);
    };
    std::int64_t points = 0;
    {
        TempDir dir;
        auto store = PrefsStore::open(dir.file("prefs.db"));
        const std::int64_t start = store->writePoints();
        action(*store);
        points = store->writePoints() - start;
    }
    ASSERT_EQ(points, 4);  // three sets and the commit
    for (int at = 0; at <= points; ++at) {
        SCOPED_TRACE("killed at write point " + std::to_string(at));
        TempDir dir;
        const auto file = dir.file("prefs.db");
        {
            auto store = PrefsStore::open(file);
            store->setFloat("Gold", 1200.0f);
            store->setInt("HighestRoom", 2);
            store->killAfterWritePoints(at);
            action(*store);
            store->setInt("After", 1);  // dead: dropped
        }
        auto next = PrefsStore::open(file);
        const bool all = next->getFloat("Gold") == 1300.0f && next->getInt("HighestRoom") == 3 &&
                         next->getInt("HintNumber") == 1;
        const bool none = next->getFloat("Gold") == 1200.0f && next->getInt("HighestRoom") == 2 &&
                          !next->hasKey("HintNumber");
        EXPECT_TRUE(at == points ? all : none);
        EXPECT_FALSE(next->hasKey("After"));
    }
}

}  // namespace
