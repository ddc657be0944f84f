/*
 * Turns each accessor into a read or write of one key in the preference store. Integers and date
 * strings pass straight through, while the gold amounts are kept as floats: reads go through
 * floatToWhole, and writes go through setWhole, which fetches the old value, stores the new one
 * and then raises the change event.
 */
#include "game/state/PlayerData.h"

#include <cmath>
#include <limits>
#include <string_view>

#include "engine/prefs/Prefs.h"

namespace {

// Truncates toward zero. Converting a float outside the int64 range is
// undefined behaviour in C++, so such values (and NaN) are clamped first.
int64_t floatToWhole(float stored) {
    // NaN compares false with both limits below, so without this test it would reach the cast.
    if (std::isnan(stored)) return 0;
    // 2^63 is exactly representable as a float; anything at or above it overflows.
    constexpr float kLimit = 9223372036854775808.0f;
    if (stored >= kLimit) return std::numeric_limits<int64_t>::max();
    // Strictly less, because -2^63 itself fits in int64 and the cast can take it.
    if (stored < -kLimit) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(stored);
}

// The difference wraps around like the platform's 64-bit integers instead of
// overflowing into undefined behaviour.
int64_t wrappingDifference(int64_t a, int64_t b) {
    // Unsigned subtraction is defined modulo 2^64: the int64 maximum minus -1 comes out as the
    // int64 minimum.
    return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}

int64_t getWhole(std::string_view key) { return floatToWhole(engine::prefs().getFloat(key, 0.0f)); }

void setWhole(std::string_view key, int64_t value, const engine::Event<int64_t, int64_t>& changed) {
    // Read before the write, since afterwards the key holds the new value and the difference would
    // be lost.
    const int64_t old = getWhole(key);
    // Setting 16,777,217 stores 16,777,216, so a later set to 16,777,218 reports a difference of
    // 2.
    engine::prefs().setFloat(key, static_cast<float>(value));
    // The subscribers hear the value asked for, not the float read back.
    if (!changed.empty()) changed.invoke(value, wrappingDifference(value, old));
}

int32_t getInt(std::string_view key, int32_t def) { return engine::prefs().getInt(key, def); }
void setInt(std::string_view key, int32_t value) { engine::prefs().setInt(key, value); }

// Read month first, 18 is no month; a replacement has to stay just as unparseable.
constexpr std::string_view kNeverClaimed = "18/10/2000";

}  // namespace

int64_t PlayerData::Gold() { return getWhole("Gold"); }
void PlayerData::SetGold(int64_t value) { setWhole("Gold", value, OnGoldChange); }

int64_t PlayerData::TotalGold() { return getWhole("TotalGold"); }
void PlayerData::SetTotalGold(int64_t value) { setWhole("TotalGold", value, OnTotalGoldChange); }

std::string PlayerData::OldDailyClaimDate() { return engine::prefs().getString("OldDailyClaimDate", kNeverClaimed); }
void PlayerData::SetOldDailyClaimDate(const std::string& value) { engine::prefs().setString("OldDailyClaimDate", value); }
std::string PlayerData::OldHintClaimDate() { return engine::prefs().getString("OldHintClaimDate", kNeverClaimed); }
void PlayerData::SetOldHintClaimDate(const std::string& value) { engine::prefs().setString("OldHintClaimDate", value); }

// Key and accessor name are separate arguments because they can differ, as for
// LevelCountForShowRate; changing a key would orphan values already saved under it.
#define SR_INT_PROPERTY(name, key, def)                        \
    int32_t PlayerData::name() { return getInt(key, def); }    \
    void PlayerData::Set##name(int32_t value) { setInt(key, value); }

SR_INT_PROPERTY(HighestRoom, "HighestRoom", 1)
SR_INT_PROPERTY(HintNumber, "HintNumber", 0)
SR_INT_PROPERTY(MagnetNumber, "MagnetNumber", 0)
SR_INT_PROPERTY(TimeFreezeNumber, "TimeFreezeNumber", 0)
SR_INT_PROPERTY(DailyLogin, "DailyLogin", 0)
SR_INT_PROPERTY(MW_GroupUnlock, "MW_GroupUnlock", -1)
SR_INT_PROPERTY(MW_Room, "MW_Room", 0)
SR_INT_PROPERTY(MW_Background, "MW_Background", 0)
SR_INT_PROPERTY(IsGeneratedMyWorldItemsData, "IsGeneratedMyWorldItemsData", 0)
SR_INT_PROPERTY(LevelCountForShowRate, "LevelForShowRate", 0)
SR_INT_PROPERTY(IsFirstTimeComplete, "IsFirstTimeComplete", 1)
SR_INT_PROPERTY(IsFirstTimeCheckTutorialDisplay, "IsFirstTimeCheckTutorialDisplay", 1)
SR_INT_PROPERTY(IsFirstTimeOpenApp, "IsFirstTimeOpenApp", 1)
SR_INT_PROPERTY(Music, "Music", 1)
SR_INT_PROPERTY(Sound, "Sound", 1)
SR_INT_PROPERTY(Vibration, "Vibration", 1)
SR_INT_PROPERTY(HighestBigRoom, "HighestBigRoom", 1)
SR_INT_PROPERTY(IsIOSContextScreen, "IsIOSContextScreen", 0)
SR_INT_PROPERTY(IntersSession, "IntersSession", 0)

#undef SR_INT_PROPERTY
