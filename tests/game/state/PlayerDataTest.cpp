/*
 * Drives the PlayerData properties through tables of getter and setter pointers, each listed with
 * its storage key, so that one loop can check a whole group. The properties read and write
 * whichever store was last passed to engine::setPrefs, and the fixture gives every test an empty
 * one in memory. One test moves to a file on disk to show that values persist. The rest deal with
 * gold, which is a 64-bit integer to callers but a float in the store, and with the change events
 * it raises.
 */
#include "game/state/PlayerData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <unistd.h>
#include <utility>
#include <vector>

#include "engine/prefs/Prefs.h"

namespace {

// fresh is what the getter must return while the key is absent. A new 32-bit property needs a row
// here to be covered by the loops below.
struct IntRow {
    const char* key;
    int32_t fresh;
    int32_t (*get)();
    void (*set)(int32_t);
};

// Every 32-bit property: stored key and what a fresh install reads.
const IntRow kIntRows[] = {
    {"HighestRoom", 1, &PlayerData::HighestRoom, &PlayerData::SetHighestRoom},
    {"HintNumber", 0, &PlayerData::HintNumber, &PlayerData::SetHintNumber},
    {"MagnetNumber", 0, &PlayerData::MagnetNumber, &PlayerData::SetMagnetNumber},
    {"TimeFreezeNumber", 0, &PlayerData::TimeFreezeNumber, &PlayerData::SetTimeFreezeNumber},
    {"DailyLogin", 0, &PlayerData::DailyLogin, &PlayerData::SetDailyLogin},
    {"MW_GroupUnlock", -1, &PlayerData::MW_GroupUnlock, &PlayerData::SetMW_GroupUnlock},
    {"MW_Room", 0, &PlayerData::MW_Room, &PlayerData::SetMW_Room},
    {"MW_Background", 0, &PlayerData::MW_Background, &PlayerData::SetMW_Background},
    {"IsGeneratedMyWorldItemsData", 0, &PlayerData::IsGeneratedMyWorldItemsData,
     &PlayerData::SetIsGeneratedMyWorldItemsData},
    {"LevelForShowRate", 0, &PlayerData::LevelCountForShowRate, &PlayerData::SetLevelCountForShowRate},
    {"IsFirstTimeComplete", 1, &PlayerData::IsFirstTimeComplete, &PlayerData::SetIsFirstTimeComplete},
    {"IsFirstTimeCheckTutorialDisplay", 1, &PlayerData::IsFirstTimeCheckTutorialDisplay,
     &PlayerData::SetIsFirstTimeCheckTutorialDisplay},
    {"IsFirstTimeOpenApp", 1, &PlayerData::IsFirstTimeOpenApp, &PlayerData::SetIsFirstTimeOpenApp},
    {"Music", 1, &PlayerData::Music, &PlayerData::SetMusic},
    {"Sound", 1, &PlayerData::Sound, &PlayerData::SetSound},
    {"Vibration", 1, &PlayerData::Vibration, &PlayerData::SetVibration},
    {"HighestBigRoom", 1, &PlayerData::HighestBigRoom, &PlayerData::SetHighestBigRoom},
    {"IsIOSContextScreen", 0, &PlayerData::IsIOSContextScreen, &PlayerData::SetIsIOSContextScreen},
    {"IntersSession", 0, &PlayerData::IntersSession, &PlayerData::SetIntersSession},
};

// Has no column for the default, since both text properties share the same one.
struct TextRow {
    const char* key;
    std::string (*get)();
    void (*set)(const std::string&);
};

const TextRow kTextRows[] = {
    {"OldDailyClaimDate", &PlayerData::OldDailyClaimDate, &PlayerData::SetOldDailyClaimDate},
    {"OldHintClaimDate", &PlayerData::OldHintClaimDate, &PlayerData::SetOldHintClaimDate},
};

// changed points to the property's own static event, which outlives each test, so every subscriber
// added through it must be removed again.
struct GoldRow {
    const char* key;
    int64_t (*get)();
    void (*set)(int64_t);
    engine::Event<int64_t, int64_t>* changed;
};

const GoldRow kGoldRows[] = {
    {"Gold", &PlayerData::Gold, &PlayerData::SetGold, &PlayerData::OnGoldChange},
    {"TotalGold", &PlayerData::TotalGold, &PlayerData::SetTotalGold, &PlayerData::OnTotalGoldChange},
};

class PlayerDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        store_ = engine::PrefsStore::openInMemory();
        engine::setPrefs(store_.get());
    }
    // The global pointer is cleared first, so that it never refers to a store already destroyed.
    void TearDown() override {
        engine::setPrefs(nullptr);
        store_.reset();
    }
    std::unique_ptr<engine::PrefsStore> store_;
};

TEST_F(PlayerDataTest, FreshStoreReadsEveryDefault) {
    for (const IntRow& row : kIntRows) EXPECT_EQ(row.get(), row.fresh) << row.key;
    for (const TextRow& row : kTextRows) EXPECT_EQ(row.get(), "18/10/2000") << row.key;
    for (const GoldRow& row : kGoldRows) EXPECT_EQ(row.get(), 0) << row.key;
    // Reading writes nothing.
    EXPECT_TRUE(store_->all().empty());
}

TEST_F(PlayerDataTest, EachPropertyWritesItsOwnKey) {
    // Every row gets a different number, 40 for the first, 41 for the next and so on, so a getter
    // that reads another property's key returns a visibly wrong value.
    int32_t value = 40;
    for (const IntRow& row : kIntRows) row.set(value++);
    kTextRows[0].set("03/14/2024");
    kTextRows[1].set("12/01/2023");
    PlayerData::SetGold(500);
    PlayerData::SetTotalGold(900);

    // Set everything first: two properties sharing a key would read each other's value.
    value = 40;
    for (const IntRow& row : kIntRows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(store_->getInt(row.key, -999), value);
        EXPECT_EQ(row.get(), value);
        ++value;
    }
    EXPECT_EQ(store_->getString("OldDailyClaimDate"), "03/14/2024");
    EXPECT_EQ(store_->getString("OldHintClaimDate"), "12/01/2023");
    // Gold is read as a float because that is how the setter stores it. 500 and 900 are exact as
    // floats, so equality holds.
    EXPECT_EQ(store_->getFloat("Gold", -1.0f), 500.0f);
    EXPECT_EQ(store_->getFloat("TotalGold", -1.0f), 900.0f);
    // With one key per table row, any extra key written by a setter would raise the total.
    EXPECT_EQ(store_->all().size(), std::size(kIntRows) + std::size(kTextRows) + std::size(kGoldRows));
}

TEST_F(PlayerDataTest, ReadsTheStoreOnEveryGet) {
    // A value written to the store by anyone is seen at once.
    for (const IntRow& row : kIntRows) {
        // The setter runs first so that a cached 5 would be returned in place of the 6 written
        // behind its back. Deleting the key must likewise bring back the default, not the last
        // value.
        row.set(5);
        store_->setInt(row.key, 6);
        EXPECT_EQ(row.get(), 6) << row.key;
        store_->deleteKey(row.key);
        EXPECT_EQ(row.get(), row.fresh) << row.key;
    }
    store_->setFloat("Gold", 77.0f);
    EXPECT_EQ(PlayerData::Gold(), 77);
}

TEST_F(PlayerDataTest, RateCountIsStoredUnderLevelForShowRate) {
    PlayerData::SetLevelCountForShowRate(3);
    // The stored key is shorter than the property's name. Renaming it to match would leave
    // existing counts unread.
    EXPECT_EQ(store_->getInt("LevelForShowRate", -1), 3);
    EXPECT_FALSE(store_->hasKey("LevelCountForShowRate"));
}

TEST_F(PlayerDataTest, ValuesSurviveReopeningTheStoreFile) {
    // The process id in the name keeps test runs going on at the same time from sharing a file.
    // Removing it first clears a leftover from an earlier process with the same id.
    const auto file = std::filesystem::temp_directory_path() /
                      ("player-data-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(file);
    {
        auto disk = engine::PrefsStore::open(file);
        engine::setPrefs(disk.get());
        // Starting at -3 puts negative numbers, zero and positive numbers through the file.
        int32_t value = -3;
        for (const IntRow& row : kIntRows) row.set(value++);
        PlayerData::SetOldDailyClaimDate("01/02/2025");
        PlayerData::SetOldHintClaimDate("02/03/2025");
        PlayerData::SetGold(123456);
        PlayerData::SetTotalGold(-42);
        // Switches back to the in-memory store before the block ends, because disk is destroyed
        // there and the global would be left dangling.
        engine::setPrefs(store_.get());
    }
    {
        // A second store opened on the same path, so the values can only have come from the file.
        auto disk = engine::PrefsStore::open(file);
        engine::setPrefs(disk.get());
        int32_t value = -3;
        for (const IntRow& row : kIntRows) EXPECT_EQ(row.get(), value++) << row.key;
        EXPECT_EQ(PlayerData::OldDailyClaimDate(), "01/02/2025");
        EXPECT_EQ(PlayerData::OldHintClaimDate(), "02/03/2025");
        EXPECT_EQ(PlayerData::Gold(), 123456);
        EXPECT_EQ(PlayerData::TotalGold(), -42);
        engine::setPrefs(store_.get());
    }
    std::filesystem::remove(file);
    // The database's write-ahead log and shared-memory files may remain beside it. Removing a file
    // that does not exist is not an error.
    std::filesystem::remove(file.string() + "-wal");
    std::filesystem::remove(file.string() + "-shm");
}

TEST_F(PlayerDataTest, GoldIsRoundedToTheFloatGrid) {
    for (const GoldRow& row : kGoldRows) {
        SCOPED_TRACE(row.key);
        row.set(16'777'216);
        EXPECT_EQ(row.get(), 16'777'216);
        // A float has 24 significant bits, so above 2^24 = 16,777,216 it holds only even integers.
        // 16,777,217 lies halfway between two of them and goes to the one with the even
        // significand, 16,777,216.
        row.set(16'777'217);
        EXPECT_EQ(store_->getFloat(row.key), 16'777'216.0f);
        EXPECT_EQ(row.get(), 16'777'216);
        row.set(16'777'219);  // ties go to even: 16,777,220
        EXPECT_EQ(row.get(), 16'777'220);
    }
}

TEST_F(PlayerDataTest, GoldChangeReportsTheValueAskedForAndTheDifference) {
    for (const GoldRow& row : kGoldRows) {
        SCOPED_TRACE(row.key);
        std::vector<std::pair<int64_t, int64_t>> calls;
        const auto token = row.changed->add([&calls](int64_t v, int64_t d) { calls.emplace_back(v, d); });
        row.set(100);
        row.set(40);
        row.set(16'777'217);  // the subscriber hears 16,777,217, not the rounded float
        row.set(16'777'217);  // the old value is the rounded one read back
        row.changed->remove(token);
        row.set(5);
        // Each difference is the requested value minus the one read from the store: 16,777,217 -
        // 40 = 16,777,177. The repeated call reads back 16,777,216 and so reports 1, although the
        // stored float does not change.
        const std::vector<std::pair<int64_t, int64_t>> expected = {
            {100, 100}, {40, -60}, {16'777'217, 16'777'177}, {16'777'217, 1}};
        EXPECT_EQ(calls, expected);
    }
}

TEST_F(PlayerDataTest, EachGoldPropertyRaisesOnlyItsOwnEvent) {
    int gold = 0, total = 0;
    const auto a = PlayerData::OnGoldChange.add([&gold](int64_t, int64_t) { ++gold; });
    const auto b = PlayerData::OnTotalGoldChange.add([&total](int64_t, int64_t) { ++total; });
    PlayerData::SetGold(10);
    PlayerData::SetGold(20);
    PlayerData::SetTotalGold(30);
    // The subscribers refer to local counters and the events are static, so both must be removed
    // before the test returns.
    PlayerData::OnGoldChange.remove(a);
    PlayerData::OnTotalGoldChange.remove(b);
    EXPECT_EQ(gold, 2);
    EXPECT_EQ(total, 1);
}

TEST_F(PlayerDataTest, GoldGetTruncatesTowardZeroAndClampsOutOfRangeFloats) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    // The fraction is dropped, so -2.9 gives -2 where rounding down would give -3. Converting a
    // float outside the int64_t range is undefined in C++, so such values are clamped before the
    // cast. 2^63 is one more than the maximum and must clamp, while -2^63 is exactly the minimum.
    // NaN has no nearest integer and reads as 0.
    const std::pair<float, int64_t> cases[] = {
        {2.9f, 2},
        {-2.9f, -2},
        {-0.5f, 0},
        {9223371487098961920.0f, 9223371487098961920LL},  // largest float below 2^63
        {9223372036854775808.0f, kMax},                   // 2^63 itself
        {1e30f, kMax},
        {inf, kMax},
        {-9223372036854775808.0f, kMin},
        {-1e30f, kMin},
        {-inf, kMin},
        {std::nanf(""), 0},
    };
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored);
        // Written straight to the store, because the setter takes an integer and could not produce
        // fractions, infinities or NaN.
        store_->setFloat("Gold", stored);
        EXPECT_EQ(PlayerData::Gold(), expected);
    }
}

TEST_F(PlayerDataTest, GoldAtTheEndsOfTheRangeStaysDefined) {
    std::vector<std::pair<int64_t, int64_t>> calls;
    const auto token = PlayerData::OnGoldChange.add([&calls](int64_t v, int64_t d) { calls.emplace_back(v, d); });
    PlayerData::SetGold(std::numeric_limits<int64_t>::min());
    // The minimum is -2^63, a power of two, so the float holds it exactly and no clamping is
    // involved.
    EXPECT_EQ(PlayerData::Gold(), std::numeric_limits<int64_t>::min());
    PlayerData::SetGold(std::numeric_limits<int64_t>::max());  // stored as 2^63, read back clamped
    EXPECT_EQ(PlayerData::Gold(), std::numeric_limits<int64_t>::max());
    PlayerData::OnGoldChange.remove(token);
    ASSERT_EQ(calls.size(), 2u);
    // max - min wraps around as 64-bit integers do.
    EXPECT_EQ(calls[1].second, -1);
}

}  // namespace
