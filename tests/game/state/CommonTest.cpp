/*
 * Holds the expected name, C++ type and default of each setting in one table and checks the static
 * members of Common and the by-name registry CommonFields against it. Each row can read its static
 * directly, so a registry entry bound to the wrong variable is caught by comparing the two routes.
 * The statics are shared by the whole process, so the fixture resets them around every test.
 * Adding, removing or retyping a setting means changing the table too. The last tests cover the
 * coin counter's storage and the money text.
 */
#include "game/state/Common.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <type_traits>
#include <vector>

#include "engine/prefs/Prefs.h"

namespace {

using Utilities::Common;
using Utilities::FieldType;
using Utilities::FieldValue;
namespace CommonFields = Utilities::CommonFields;

// One overload for each type a setting can have, so that the row macro can read any static with
// the same call. The argument's type selects the alternative of FieldValue: a bool stays a bool
// and is not stored as an int.
FieldValue live(int32_t v) { return v; }
FieldValue live(bool v) { return v; }
FieldValue live(double v) { return v; }
FieldValue live(const std::string& v) { return v; }
// A missing value becomes monostate, while an empty string stays a string, so the comparisons
// below can tell null from empty.
FieldValue live(const std::optional<std::string>& v) {
    if (!v) return std::monostate{};
    return *v;
}

// The expected side of one setting. compiled is written out by hand in the table, so it does not
// follow later changes to the static.
struct Row {
    std::string name;
    FieldType type;
    FieldValue compiled;
    std::function<FieldValue()> read;  // reads the static itself, not the registry
};

// Worked out at compile time from the type named in the row. The last branch is reached by
// optional strings, the one remaining type the table uses.
template <class T>
constexpr FieldType typeFor() {
    if constexpr (std::is_same_v<T, int32_t>) return FieldType::Int;
    else if constexpr (std::is_same_v<T, bool>) return FieldType::Bool;
    else if constexpr (std::is_same_v<T, double>) return FieldType::Double;
    else if constexpr (std::is_same_v<T, std::string>) return FieldType::String;
    else return FieldType::NullableString;
}

// Stands for "no value" as the default in the rows of the ad unit ids.
const std::monostate null{};

// name, exact C++ type, compiled-in default.
#define ROW(field, Type, def)                                                                    \
    [] {                                                                                         \
        static_assert(std::is_same_v<decltype(Common::field), Type>, #field " has the wrong type"); \
        return Row{#field, typeFor<Type>(), FieldValue{def}, [] { return live(Common::field); }};  \
    }()

// The macro stops compilation if a static's type differs from the one in its row, even where the
// values would convert, such as int to bool. Each row's reader has no captures and looks at the
// static when called, so a table built before a change still reads the new value.
std::vector<Row> table() {
    using S = std::string;
    using N = std::optional<std::string>;
    std::vector<Row> rows;
    auto add = [&rows](Row r) { rows.push_back(std::move(r)); };
    // The literals carry their type, as in int32_t{30}, so that FieldValue picks the alternative
    // the registry is expected to return; comparing different alternatives gives unequal even for
    // equal numbers.
    add(ROW(open_ad_capping_time, int32_t, int32_t{30}));
    add(ROW(ads_aoa_duration, int32_t, int32_t{100}));
    add(ROW(ads_inter_duration, int32_t, int32_t{100}));
    add(ROW(MRec_ad_interval, int32_t, int32_t{5}));
    add(ROW(inters_ad_capping_time, int32_t, int32_t{30}));
    add(ROW(inters_ad_myworld_capping_time, int32_t, int32_t{30}));
    add(ROW(reward_ad_capping_time, int32_t, int32_t{20}));
    add(ROW(native_capping_time, int32_t, int32_t{20}));
    add(ROW(banner_capping_time, int32_t, int32_t{30}));
    add(ROW(ads_inter_first_show, int32_t, int32_t{100}));
    add(ROW(ads_collapse_duration, int32_t, int32_t{100}));

    add(ROW(inters_ad_on_off, int32_t, int32_t{0}));
    add(ROW(reward_ad_on_off, int32_t, int32_t{0}));
    add(ROW(open_ad_on_off, int32_t, int32_t{0}));
    add(ROW(open_ad_type, int32_t, int32_t{0}));
    add(ROW(resume_ad_on_off, int32_t, int32_t{0}));
    add(ROW(resume_ad_type, int32_t, int32_t{0}));
    add(ROW(offline_play_on_off, int32_t, int32_t{1}));
    add(ROW(ads_aoa_show, bool, false));
    add(ROW(ads_aoa_open_count, int32_t, int32_t{1}));
    add(ROW(ads_aoa_type, int32_t, int32_t{1}));
    add(ROW(ads_inter_type, int32_t, int32_t{2}));
    add(ROW(ads_inter_shown_on_level_end, bool, false));
    add(ROW(ads_inter_start_level, int32_t, int32_t{1}));
    add(ROW(ads_inter_level_range, int32_t, int32_t{1}));
    add(ROW(ads_banner_show, bool, false));
    add(ROW(ads_banner_type, int32_t, int32_t{1}));
    add(ROW(ads_reward_type, int32_t, int32_t{1}));
    add(ROW(is_adaptive_or_MAX, bool, true));
    add(ROW(is_native_on_off, bool, true));
    add(ROW(native_ad_home, bool, false));
    add(ROW(native_ad_shop, bool, false));
    add(ROW(native_ad_game_top, bool, false));
    add(ROW(native_ad_game_bottom, bool, false));
    add(ROW(mrec_ad_popup_hint, bool, false));
    add(ROW(is_first_AOA_on_off, bool, false));
    add(ROW(is_first_native_on_off, bool, true));
    add(ROW(is_second_native_on_off, bool, true));
    add(ROW(ads_collapse_show, bool, false));

    // These nine start as null, unlike the text settings further down, which start as empty
    // strings.
    add(ROW(ads_aoa_id_admob, N, null));
    add(ROW(ads_inter_id_admob, N, null));
    add(ROW(ads_banner_id_admob, N, null));
    add(ROW(ads_reward_id_admob, N, null));
    add(ROW(ads_aoa_id_max, N, null));
    add(ROW(ads_inter_id_max, N, null));
    add(ROW(ads_banner_id_max, N, null));
    add(ROW(ads_reward_id_max, N, null));
    add(ROW(ads_collapse_id, N, null));

    add(ROW(level_show_rate, int32_t, int32_t{2}));
    add(ROW(first_inters_delay, int32_t, int32_t{30}));
    add(ROW(is_bonus_items_everyday_on_off, bool, false));
    add(ROW(is_inters_mainmenu_to_gameplay_on_off, bool, false));
    add(ROW(reward_hitbox, double, 0.0));
    add(ROW(time_Limit_level, S, S{}));
    add(ROW(more_games_json, S, S{}));
    add(ROW(background_option, int32_t, int32_t{0}));
    add(ROW(time_challenge_in_min, int32_t, int32_t{3}));
    add(ROW(ad_break_level, int32_t, int32_t{8}));
    add(ROW(time_json, S, S{}));

    add(ROW(IsInside, bool, false));
    add(ROW(isBigLevel, bool, false));
    add(ROW(is_first_inters_OK, bool, false));
    add(ROW(noti_capping_time, int32_t, int32_t{12}));
    add(ROW(is_banner_on_off, bool, false));

    add(ROW(GameKey, S, S{"Quorvane_"}));
    // The doubled underscore is part of the key: GameKey ends in one and the rest of the name
    // begins with another. Stored coins are looked up under this exact text, so changing it would
    // lose them.
    add(ROW(Total_Coin, S, S{"Quorvane__Total_Coin"}));
    add(ROW(TotalCoin, int32_t, int32_t{0}));
    return rows;
}
#undef ROW

// A value of the field's type that differs from its compiled-in default.
FieldValue otherValue(const Row& row) {
    // Integers move by 7, so 30 becomes 37 and 0 becomes 7. Texts contain the field's own name,
    // which makes each one unique and shows up a mix-up between two text fields that share a
    // default.
    switch (row.type) {
        case FieldType::Int: return std::get<int32_t>(row.compiled) + 7;
        case FieldType::Bool: return !std::get<bool>(row.compiled);
        case FieldType::Double: return 2.5;
        case FieldType::String: return "text of " + row.name;
        case FieldType::NullableString: return "unit-" + row.name;
    }
    return {};
}

// Resetting before each test guards against values left by other code in the process, and
// resetting afterwards keeps this test's changes from leaking out.
class CommonTest : public ::testing::Test {
protected:
    void SetUp() override { CommonFields::resetAll(); }
    void TearDown() override { CommonFields::resetAll(); }
};

TEST_F(CommonTest, EveryFieldStartsAtItsCompiledInDefault) {
    for (const Row& row : table()) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.read(), row.compiled);
        // The registry returns an optional. For a name it does not know that is empty and compares
        // unequal to the default, so a missing entry is reported as a plain failure.
        EXPECT_EQ(CommonFields::get(row.name), row.compiled);
        EXPECT_EQ(CommonFields::compiledDefault(row.name), row.compiled);
        EXPECT_EQ(CommonFields::typeOf(row.name), row.type);
    }
}

TEST_F(CommonTest, RegistryListsExactlyTheFieldsOfTheTable) {
    // A multiset keeps duplicates, so a field registered twice is noticed; a set would hide it.
    std::multiset<std::string> listed;
    for (const auto& info : CommonFields::all()) {
        listed.insert(std::string(info.name));
        EXPECT_EQ(CommonFields::typeOf(info.name), info.type) << info.name;
    }
    std::multiset<std::string> expected;
    for (const Row& row : table()) expected.insert(row.name);
    EXPECT_EQ(listed, expected);
}

TEST_F(CommonTest, SetByNameWritesTheStaticAndResetAllRestoresEveryDefault) {
    const auto rows = table();
    for (const Row& row : rows) ASSERT_TRUE(CommonFields::set(row.name, otherValue(row))) << row.name;
    // All set first, then checked: a registry entry bound to the wrong static
    // would show up as some other field's value.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.read(), otherValue(row));
        EXPECT_EQ(CommonFields::get(row.name), otherValue(row));
        // The default must be kept apart from the live value: after the writes it still gives the
        // original, and resetAll depends on having it.
        EXPECT_EQ(CommonFields::compiledDefault(row.name), row.compiled);
    }
    CommonFields::resetAll();
    for (const Row& row : rows) EXPECT_EQ(row.read(), row.compiled) << row.name;
}

// The registry holds no copy of its own, so an assignment to the static shows in the next get
// without any call to announce it.
TEST_F(CommonTest, DirectWritesAreSeenByTheRegistry) {
    Common::first_inters_delay = 12;
    Common::ads_aoa_id_admob = "";
    Common::reward_hitbox = 1.0;
    EXPECT_EQ(CommonFields::get("first_inters_delay"), FieldValue{int32_t{12}});
    // Empty is not null: it marks that the remote read has run.
    EXPECT_EQ(CommonFields::get("ads_aoa_id_admob"), FieldValue{std::string{}});
    EXPECT_EQ(CommonFields::get("reward_hitbox"), FieldValue{1.0});
}

TEST_F(CommonTest, SetRefusesUnknownNamesAndValuesOfAnotherType) {
    struct Case {
        const char* name;
        FieldValue value;
    };
    // No value is converted to fit. An int setting refuses true, 3.0 and "30", and a double
    // setting refuses an int even though that would lose nothing.
    const Case refused[] = {
        {"no_such_field", int32_t{1}},
        {"First_inters_delay", int32_t{1}},  // names are case-sensitive
        {"first_inters_delay", true},
        {"first_inters_delay", 3.0},
        {"first_inters_delay", std::string{"30"}},
        {"ads_aoa_show", int32_t{1}},
        {"reward_hitbox", int32_t{1}},
        {"time_json", std::monostate{}},  // only the ad unit ids may be null
        {"ads_aoa_id_admob", int32_t{0}},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        // For an unknown name this is an empty optional, and it must still be empty afterwards: a
        // refused set may not create an entry.
        const auto before = CommonFields::get(c.name);
        EXPECT_FALSE(CommonFields::set(c.name, c.value));
        EXPECT_EQ(CommonFields::get(c.name), before);
    }
    EXPECT_FALSE(CommonFields::get("no_such_field").has_value());
    EXPECT_FALSE(CommonFields::typeOf("no_such_field").has_value());
}

TEST_F(CommonTest, AdUnitIdsTakeTextAndGoBackToNull) {
    ASSERT_TRUE(CommonFields::set("ads_aoa_id_max", std::string{"max-open"}));
    EXPECT_EQ(Common::ads_aoa_id_max, std::optional<std::string>{"max-open"});
    // monostate is the only way to express null through set; an empty string would leave the
    // optional holding a value.
    ASSERT_TRUE(CommonFields::set("ads_aoa_id_max", std::monostate{}));
    EXPECT_FALSE(Common::ads_aoa_id_max.has_value());
}

TEST_F(CommonTest, UpdateGoldCoinStoresTheCounterUnderItsKey) {
    auto store = engine::PrefsStore::openInMemory();
    engine::setPrefs(store.get());
    Common::TotalCoin = 42;
    Common::Update_Gold_Coin();
    // The fallback of -1 tells a counter that was never written from one stored with some value.
    EXPECT_EQ(store->getInt("Quorvane__Total_Coin", -1), 42);
    // The global holds a plain pointer while the test owns the store, so it is cleared before the
    // store is destroyed at the end of the scope.
    engine::setPrefs(nullptr);
}

TEST_F(CommonTest, MoneyTextGroupsDigitsAndShortensLargeAmounts) {
    struct Case {
        int64_t value;
        const char* grouped;
        const char* shortened;
    };
    // The short form starts at 1000, keeps at most two decimals and drops trailing zeros: 1500
    // gives 1.5K and 1000 gives 1K. It rounds, so 2.345678 million becomes 2.35M. The last value
    // does not fit in 32 bits.
    const Case cases[] = {
        {0, "0", "0"},
        {999, "999", "999"},
        {1000, "1,000", "1K"},
        {1500, "1,500", "1.5K"},
        {-1234567, "-1,234,567", "-1.23M"},
        {2345678, "2,345,678", "2.35M"},
        {7000000000, "7,000,000,000", "7B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Common::FormatMoney(c.value), c.grouped);
        EXPECT_EQ(Common::FormatMoneyK(c.value), c.shortened);
    }
}

}  // namespace
