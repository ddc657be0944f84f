/*
 * Checks what a preference store answers for present, missing, replaced and deleted keys, and what
 * reaches its file or a second connection. The parameterised tests run once on a file store and
 * once in memory: set writes a variant through the matching typed setter, and expectStored reads
 * the key back through the three getters. The sample table feeds both the round trip and the
 * reopening test, so a value added there is tried in both. The other tests open their own stores,
 * for damaged or foreign files, shared files, batches and the store installed for the whole
 * program.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "TempDir.h"
#include "engine/prefs/Prefs.h"

namespace {

using engine::PrefsError;
using engine::PrefsStore;
using Value = std::variant<int32_t, float, std::string>;

// Every behaviour below must hold for a file store and for one in memory.
class PrefsStoreTest : public ::testing::TestWithParam<bool> {
protected:
    // Gives each parameterised test an empty store of its own: true opens prefs.db in the test's
    // folder, false keeps the entries in memory.
    void SetUp() override {
        store_ = GetParam() ? PrefsStore::open(dir_.file("prefs.db")) : PrefsStore::openInMemory();
    }
    PrefsStore& store() { return *store_; }

    // Declared before store_ because members are destroyed in reverse order: the store lets go of
    // its file first, and the folder object goes after it.
    TempDir dir_;
    std::unique_ptr<PrefsStore> store_;
};

// The name generator turns the bool into a suffix, so a failure reads as File or Memory instead of
// an index.
INSTANTIATE_TEST_SUITE_P(Backends, PrefsStoreTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "File" : "Memory"; });

// A variant holds one alternative at a time, so just one of the three lines acts and the key is
// stored with the sample's own type.
void set(PrefsStore& s, const std::string& key, const Value& v) {
    if (auto* i = std::get_if<int32_t>(&v)) s.setInt(key, *i);
    if (auto* f = std::get_if<float>(&v)) s.setFloat(key, *f);
    if (auto* t = std::get_if<std::string>(&v)) s.setString(key, *t);
}

// Plain == fails in two cases: a NaN differs even from itself, and 0.0 equals -0.0. So any two
// NaNs count as the same, and other values must agree in sign bit as well.
bool sameFloat(float a, float b) {
    return std::isnan(a) ? std::isnan(b) : (a == b && std::signbit(a) == std::signbit(b));
}

// Keys must stay distinct: a repeated one would overwrite the earlier value and break the size
// check after reopening. That test also names "Minus one", so the entry has to remain. The text
// with a nul passes its length, 3, because without it the string would end at the nul and hold
// just "a".
const std::vector<std::pair<std::string, Value>>& sampleValues() {
    static const std::vector<std::pair<std::string, Value>> values = {
        {"Gold", 100.0f},
        {"HighestRoom", int32_t{1}},
        {"Int min", std::numeric_limits<int32_t>::min()},
        {"Int max", std::numeric_limits<int32_t>::max()},
        {"Minus one", int32_t{-1}},
        {"Float tiny", std::numeric_limits<float>::denorm_min()},
        {"Float max", std::numeric_limits<float>::max()},
        {"Float inf", -std::numeric_limits<float>::infinity()},
        {"Float nan", std::numeric_limits<float>::quiet_NaN()},
        {"Float negative zero", -0.0f},
        {"Float tenth", 0.1f},
        {"OldHintClaimDate", std::string("18/10/2000")},
        {"Empty text", std::string()},
        {"Unicode text", std::string("caf\xc3\xa9 \xe2\x9c\x93")},
        {"Text with nul", std::string("a\0b", 3)},
        {"Long text", std::string(200000, 'x')},
        {"", int32_t{7}},
        {"key with 'quotes\" and ; DROP TABLE prefs; --", std::string("still here")},
        {"\xc3\xa9t\xc3\xa9", int32_t{3}},
    };
    return values;
}

// The defaults 12345, 2.5 and "def" match none of the samples, so a default answer cannot pass for
// a stored value. Keep it that way when adding samples.
void expectStored(PrefsStore& s, const std::string& key, const Value& v) {
    SCOPED_TRACE("key \"" + key + "\"");
    EXPECT_TRUE(s.hasKey(key));
    // The stored type answers its value; a number also reads as the other
    // number type when it is that number (a float only when it is whole and
    // fits 32 bits); everything else answers the default.
    if (auto* i = std::get_if<int32_t>(&v)) {
        EXPECT_EQ(s.getInt(key, 12345), *i);
        // The expected side goes through the same rounding as the store: 2147483647 is not a
        // float, so both sides must give 2147483648.0.
        EXPECT_EQ(s.getFloat(key, 2.5f), static_cast<float>(*i));
        EXPECT_EQ(s.getString(key, "def"), "def");
    } else if (auto* f = std::get_if<float>(&v)) {
        EXPECT_TRUE(sameFloat(s.getFloat(key, 2.5f), *f)) << s.getFloat(key, 2.5f);
        const double d = *f;
        // Decides whether the float also reads as an int. 100.0 does and -0.0 gives 0; 0.1 fails
        // the trunc test, and the largest float is whole but out of range, so both answer 12345.
        // The comparison is made in double because 2147483647 has no exact float, and it also
        // guards the cast below, which is undefined outside the range.
        const bool whole = std::isfinite(d) && std::trunc(d) == d && d >= -2147483648.0 && d <= 2147483647.0;
        EXPECT_EQ(s.getInt(key, 12345), whole ? static_cast<int32_t>(d) : 12345);
        EXPECT_EQ(s.getString(key, "def"), "def");
    } else {
        EXPECT_EQ(s.getString(key, "def"), std::get<std::string>(v));
        EXPECT_EQ(s.getInt(key, 12345), 12345);
        EXPECT_EQ(s.getFloat(key, 2.5f), 2.5f);
    }
}

TEST_P(PrefsStoreTest, MissingKeysAnswerDefaults) {
    EXPECT_FALSE(store().hasKey("HighestRoom"));
    EXPECT_EQ(store().getInt("HighestRoom"), 0);
    EXPECT_EQ(store().getInt("HighestRoom", 1), 1);
    EXPECT_EQ(store().getFloat("Gold"), 0.0f);
    EXPECT_EQ(store().getFloat("Gold", -3.5f), -3.5f);
    EXPECT_EQ(store().getString("OldDailyClaimDate"), "");
    EXPECT_EQ(store().getString("OldDailyClaimDate", "18/10/2000"), "18/10/2000");
    // Asking for a key with a default must not create it, so the store is still empty after the
    // reads above.
    EXPECT_TRUE(store().all().empty());
}

TEST_P(PrefsStoreTest, EachTypeReadsBackAsItselfAndNumbersAsEitherNumber) {
    for (const auto& [key, value] : sampleValues()) set(store(), key, value);
    for (const auto& [key, value] : sampleValues()) expectStored(store(), key, value);
}

TEST_P(PrefsStoreTest, ASetReplacesValueAndType) {
    store().setInt("RATE", 1);
    store().setString("RATE", "yes");
    expectStored(store(), "RATE", std::string("yes"));
    store().setFloat("RATE", 4.0f);
    expectStored(store(), "RATE", 4.0f);
    store().setInt("RATE", 0);
    expectStored(store(), "RATE", int32_t{0});
    // Four sets under one key, across three types, leave one entry: a set replaces the row instead
    // of adding one per type.
    EXPECT_EQ(store().all().size(), 1u);
}

TEST_P(PrefsStoreTest, FloatsRoundToThirtyTwoBits) {
    // Gold arrives as a whole number converted to the nearest float.
    store().setFloat("Gold", static_cast<float>(int64_t{16777217}));
    // 16777217 is 2^24 + 1, one more than a 24-bit significand can hold. It lies halfway between
    // two floats and rounds to the even one, 16777216.
    EXPECT_EQ(store().getFloat("Gold"), 16777216.0f);
    EXPECT_EQ(static_cast<int64_t>(store().getFloat("Gold")), 16777216);

    store().setFloat("Gold", static_cast<float>(int64_t{123456789}));
    // Between 2^26 and 2^27 floats are 8 apart, so 123456789 moves to the nearest multiple of 8,
    // which is 123456792.
    EXPECT_EQ(static_cast<int64_t>(store().getFloat("Gold")), 123456792);

    store().setFloat("Gold", 0.1f);
    EXPECT_EQ(store().getFloat("Gold"), 0.1f);  // the float, not the nearest double to 0.1
}

TEST_P(PrefsStoreTest, AllListsEveryEntryInKeyOrder) {
    store().setInt("b", 2);
    store().setString("a", "one");
    store().setFloat("B", 1.5f);
    store().setInt("ab", 3);
    const auto entries = store().all();
    std::vector<std::string> keys;
    for (const auto& e : entries) keys.push_back(e.key);
    // The order is by byte value, not by insertion or ignoring case: "B" (0x42) comes before "a"
    // (0x61), and "a" before the longer "ab".
    EXPECT_EQ(keys, (std::vector<std::string>{"B", "a", "ab", "b"}));
    EXPECT_EQ(entries[0].value, Value(1.5f));
    EXPECT_EQ(entries[1].value, Value(std::string("one")));
    EXPECT_EQ(entries[2].value, Value(int32_t{3}));
    EXPECT_EQ(entries[3].value, Value(int32_t{2}));
}

TEST_P(PrefsStoreTest, DeleteKeyAndDeleteAll) {
    store().setInt("Music", 0);
    store().setInt("Sound", 0);
    store().setString("MyWorldItemsData", "{}");

    store().deleteKey("Music");
    // Deleting a key that does not exist is no error and leaves the other entries alone.
    store().deleteKey("never set");
    EXPECT_FALSE(store().hasKey("Music"));
    EXPECT_EQ(store().getInt("Music", 1), 1);
    EXPECT_TRUE(store().hasKey("Sound"));

    store().deleteAll();
    EXPECT_TRUE(store().all().empty());
    EXPECT_EQ(store().getInt("Sound", 1), 1);
    EXPECT_EQ(store().getString("MyWorldItemsData", "none"), "none");

    store().setInt("Sound", 0);  // the store stays usable
    EXPECT_EQ(store().getInt("Sound", 1), 0);
}

TEST(PrefsFile, ValuesSurviveReopening) {
    TempDir dir;
    const auto file = dir.file("nested/dir/prefs.db");  // missing folders are made
    {
        // The inner scope destroys this store before the file is opened again, so the checks below
        // read what the file holds, not the state of a live store.
        auto store = PrefsStore::open(file);
        for (const auto& [key, value] : sampleValues()) set(*store, key, value);
        store->deleteKey("Minus one");
        store->flush();
        store->setInt("after flush", 9);  // durable without a flush too
    }
    auto store = PrefsStore::open(file);
    for (const auto& [key, value] : sampleValues()) {
        if (key != "Minus one") expectStored(*store, key, value);
    }
    EXPECT_FALSE(store->hasKey("Minus one"));
    EXPECT_EQ(store->getInt("after flush"), 9);
    // One sample was deleted and "after flush" was added, so the count equals the table's size
    // again.
    EXPECT_EQ(store->all().size(), sampleValues().size());
}

TEST(PrefsFile, ASetIsVisibleToAnotherConnectionAtOnce) {
    TempDir dir;
    // Two stores on one file, with no flush between a write and the read that checks it: a set
    // outside a batch must be committed when it returns, and a getter must not answer from an old
    // copy.
    auto writer = PrefsStore::open(dir.file("prefs.db"));
    auto reader = PrefsStore::open(dir.file("prefs.db"));
    writer->setFloat("Gold", 300.0f);
    EXPECT_EQ(reader->getFloat("Gold"), 300.0f);
    writer->deleteKey("Gold");
    EXPECT_FALSE(reader->hasKey("Gold"));
    reader->setInt("HintNumber", 2);
    EXPECT_EQ(writer->getInt("HintNumber"), 2);
    writer->flush();  // a checkpoint with another connection open still answers
    EXPECT_EQ(reader->getInt("HintNumber"), 2);
}

// Passes only if open throws a PrefsError whose text contains the file's path. An exception of
// another type is not caught here and fails the calling test.
void expectOpenFails(const std::filesystem::path& file) {
    try {
        PrefsStore::open(file);
        ADD_FAILURE() << "opened " << file;
    } catch (const PrefsError& e) {
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
}

TEST(PrefsFile, FilesThatAreNotAStoreFailToOpenNamingTheFile) {
    TempDir dir;

    const auto garbage = dir.file("garbage.db");
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the store opens it.
    std::ofstream(garbage) << std::string(4096, 'g');
    expectOpenFails(garbage);

    expectOpenFails(dir.path());  // a folder

    // A real database, but someone else's table under our name.
    const auto foreign = dir.file("foreign.db");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(foreign.c_str(), &db), SQLITE_OK);
    // SQLite accepts this file, so the refusal has to come from the table's columns and not from
    // the file format.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, data BLOB)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    expectOpenFails(foreign);
}

TEST(PrefsFile, DamagedStoreFailsToOpen) {
    TempDir dir;
    const auto file = dir.file("prefs.db");
    {
        auto store = PrefsStore::open(file);
        // 300 values of 500 bytes are 150,000 bytes of text, which spreads the table over many
        // pages beyond the first.
        for (int i = 0; i < 300; ++i) store->setString("key " + std::to_string(i), std::string(500, 'v'));
        store->flush();
    }
    // Scribble over the pages after the first; the header still looks fine.
    const auto size = std::filesystem::file_size(file);
    // An assert, not an expect: the size is unsigned, so below 4096 the subtraction for the noise
    // length would wrap to a huge number.
    ASSERT_GT(size, 8192u);
    {
        // Opening for both reading and writing keeps the existing content; writing alone would
        // truncate the file and lose the header the test wants intact.
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(4096);
        const std::string noise(size - 4096, '\x5a');
        f.write(noise.data(), static_cast<std::streamsize>(noise.size()));
    }
    expectOpenFails(file);
}

TEST(PrefsCurrent, InstalledStoreIsTheOneAnswered) {
    // Clears whatever an earlier test in the same process may have installed, so the error case
    // does not depend on test order.
    engine::setPrefs(nullptr);
    try {
        engine::prefs();
        ADD_FAILURE() << "no error";
    } catch (const PrefsError& e) {
        EXPECT_STREQ(e.what(), "no preference store installed");
    }

    auto first = PrefsStore::openInMemory();
    auto second = PrefsStore::openInMemory();
    // setPrefs is given a raw pointer and the test keeps ownership, so both stores must outlive
    // their time as the installed one.
    engine::setPrefs(first.get());
    engine::prefs().setInt("LAN", 2);
    engine::setPrefs(second.get());
    EXPECT_EQ(&engine::prefs(), second.get());
    EXPECT_FALSE(engine::prefs().hasKey("LAN"));  // in-memory stores are separate
    EXPECT_EQ(first->getInt("LAN"), 2);

    // Uninstalls the second store before its owner is destroyed at the end of the test, so no
    // later caller can reach a dead object.
    engine::setPrefs(nullptr);
    EXPECT_THROW(engine::prefs(), PrefsError);
}

}  // namespace

TEST(PrefsBatch, AnotherConnectionSeesABatchOnlyWhenItEnds) {
    TempDir dir;
    auto writer = PrefsStore::open(dir.file("prefs.db"));
    auto reader = PrefsStore::open(dir.file("prefs.db"));
    {
        engine::PrefsBatch outer(*writer);
        writer->setFloat("Gold", 200.0f);
        {
            engine::PrefsBatch inner(*writer);  // nested: only the outermost commits
            writer->setInt("HighestRoom", 4);
        }
        EXPECT_EQ(writer->getInt("HighestRoom"), 4);  // the writer reads its own batch
        // Checked after the inner batch has ended but inside the outer one: had the inner batch
        // committed, the reader would see both keys here.
        EXPECT_FALSE(reader->hasKey("Gold"));
        EXPECT_FALSE(reader->hasKey("HighestRoom"));
    }
    EXPECT_EQ(reader->getFloat("Gold"), 200.0f);
    EXPECT_EQ(reader->getInt("HighestRoom"), 4);
}

TEST(PrefsBatch, AnActionEndedByAnExceptionKeepsNoneOfItsWrites) {
    TempDir dir;
    auto store = PrefsStore::open(dir.file("prefs.db"));
    store->setFloat("Gold", 100.0f);
    // An inner batch left by an exception spoils the outer one even when the
    // exception is caught between them.
    {
        // Gold was committed as 100 before the batch. Inside it become 300 and HighestRoom 2; the
        // inner batch is unwound before the catch body runs, and the outer one then ends normally
        // yet must still roll back, giving 100 and no HighestRoom.
        engine::PrefsBatch outer(*store);
        store->setFloat("Gold", 300.0f);
        try {
            engine::PrefsBatch inner(*store);
            store->setInt("HighestRoom", 2);
            throw std::runtime_error("half-way");
        } catch (const std::runtime_error&) {
        }
    }
    EXPECT_EQ(store->getFloat("Gold"), 100.0f);
    EXPECT_FALSE(store->hasKey("HighestRoom"));
    store->setInt("Sound", 0);  // the store is usable after the rollback
    // Reads through a second connection, which shows that the set was committed and not left
    // inside a transaction that the rollback failed to close.
    EXPECT_EQ(PrefsStore::open(dir.file("prefs.db"))->getInt("Sound", 1), 0);
}
