// The ad controller's remote read: every key with its default, a full
// configuration, the value mapping of the special rows, the early failures,
// a read that stops part-way, and the unit-id hand-over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "RemoteReadFixture.h"
#include "game/services/RemoteConfigConnection.h"
#include "tests/engine/platform/TestHttpServer.h"

namespace remote_test {
namespace {

using Utilities::FieldValue;
namespace Fields = Utilities::CommonFields;

// What a read with no keys at all leaves in each setting it writes.
const std::vector<std::pair<const char*, FieldValue>>& missingKeyDefaults() {
    // Built on the first call and then shared by reference. The names are setting names, not
    // remote keys, so native_capping_time stands here for the key native_ad_capping_time. Write
    // each literal in the type of its setting, 1.0 rather than 1 for reward_hitbox, because it is
    // compared as a FieldValue. MRec_ad_on_off has no row: it ends in flags, not in a setting.
    static const std::vector<std::pair<const char*, FieldValue>> table = {
        {"inters_ad_capping_time", 30}, {"inters_ad_myworld_capping_time", 30}, {"inters_ad_on_off", 0},
        {"level_show_rate", 2}, {"offline_play_on_off", 1}, {"open_ad_capping_time", 30}, {"open_ad_on_off", 0},
        {"open_ad_type", 0}, {"resume_ad_on_off", 0}, {"resume_ad_type", 0}, {"reward_ad_capping_time", 20},
        {"reward_ad_on_off", 0}, {"banner_capping_time", 30}, {"MRec_ad_interval", 5},
        {"is_first_native_on_off", true}, {"is_second_native_on_off", true}, {"is_native_on_off", true},
        {"native_capping_time", 20}, {"is_first_AOA_on_off", false}, {"is_adaptive_or_MAX", true},
        {"first_inters_delay", 30}, {"background_option", 0}, {"is_bonus_items_everyday_on_off", false},
        {"time_challenge_in_min", 3}, {"is_inters_mainmenu_to_gameplay_on_off", false},
        {"time_json", std::string()}, {"time_Limit_level", std::string()}, {"ad_break_level", 8},
        {"reward_hitbox", 1.0}, {"mrec_ad_popup_hint", true}, {"native_ad_game_bottom", true},
        {"native_ad_game_top", true}, {"native_ad_home", true}, {"native_ad_shop", true},
        {"more_games_json", std::string()}, {"ads_aoa_show", true}, {"ads_aoa_open_count", 1}, {"ads_aoa_type", 1},
        {"ads_aoa_duration", 100}, {"ads_aoa_id_admob", std::string()}, {"ads_aoa_id_max", std::string()},
        {"ads_inter_shown_on_level_end", false}, {"ads_inter_start_level", 1}, {"ads_inter_level_range", 1},
        {"ads_inter_type", 1}, {"ads_inter_duration", 100}, {"ads_inter_first_show", 100},
        {"ads_inter_id_admob", std::string()}, {"ads_inter_id_max", std::string()}, {"ads_banner_show", true},
        {"ads_banner_type", 1}, {"ads_banner_id_admob", std::string()}, {"ads_banner_id_max", std::string()},
        {"ads_reward_type", 1}, {"ads_reward_id_admob", std::string()}, {"ads_reward_id_max", std::string()},
        {"ads_collapse_show", true}, {"ads_collapse_duration", 100}, {"ads_collapse_id", std::string()},
    };
    return table;
}

// The field a remote key lands in, where the names differ.
std::string fieldOfKey(const std::string& key) {
    // Three keys are renamed on the way in; other names pass through unchanged. MRec_ad_on_off
    // would pass through too although no setting matches it, so a caller has to deal with that key
    // first.
    if (key == "native_ad_capping_time") return "native_capping_time";
    if (key == "time_limit_json") return "time_Limit_level";
    if (key == "more_games") return "more_games_json";
    return key;
}

// Gives the plain tests their suite name and serves as the base of the parameterised suites below,
// which add a parameter type to the same scene and helpers.
class RemoteReadTest : public RemoteReadFixture {};

TEST_F(RemoteReadTest, AnEmptyConfigurationGivesEveryKeyItsDefaultWithTheExactLines) {
    // The fetch itself succeeds here and delivers a configuration without keys. That differs from
    // a failed fetch, which leaves the compiled defaults in place.
    readWith(values({}));
    // The field name is streamed into the message because one loop covers the whole table and a
    // bare mismatch would not tell which setting failed.
    for (const auto& [field, expected] : missingKeyDefaults())
        EXPECT_EQ(Fields::get(field), expected) << field;
    // The settings whose value before the read differs from the one a missing key gives.
    for (const char* field : {"ads_inter_type", "reward_hitbox", "ads_aoa_show", "ads_banner_show", "ads_collapse_show",
                              "mrec_ad_popup_hint", "native_ad_game_bottom", "native_ad_game_top", "native_ad_home",
                              "native_ad_shop", "ads_aoa_id_admob", "ads_aoa_id_max", "ads_inter_id_admob",
                              "ads_inter_id_max", "ads_banner_id_admob", "ads_banner_id_max", "ads_reward_id_admob",
                              "ads_reward_id_max", "ads_collapse_id"})
        EXPECT_NE(Fields::get(field), Fields::compiledDefault(field)) << field;
    // The settings the read leaves alone.
    for (const char* field : {"IsInside", "isBigLevel", "is_first_inters_OK", "noti_capping_time", "is_banner_on_off"})
        EXPECT_EQ(Fields::get(field), Fields::compiledDefault(field)) << field;

    // The controller keeps its own copies of the cappings, so a correct setting in Common does not
    // prove that the copy was written as well.
    EXPECT_EQ(ads->config_time_countdown_show_inters, 30);
    EXPECT_EQ(ads->config_time_countdown_show_inters_myworld, 30);
    EXPECT_EQ(ads->config_time_countdown_show_reward, 20);
    EXPECT_EQ(ads->cappingNative, 20.0f);
    // The off flags come from two kinds of key. The integer switches default to 0, and just 1
    // means off; the MRec and banner keys are booleans that default to true and are stored
    // inverted. Both kinds give false here.
    EXPECT_FALSE(ads->is_offInters || ads->is_offAOA || ads->is_offReward || ads->is_offMRec || ads->is_offBanner);
    EXPECT_FALSE(mediation->_isOffInters || mediation->_isOffReward || mediation->_isOffMRec ||
                 mediation->_isOffBanner || mediation->_isOffAdsResume);
    // True for the value 0. The mapping cases for 1 and 2 both expect false, so this flag is not
    // simply the opposite of is_offAOA.
    EXPECT_TRUE(mediation->_isOnOrOffAdsOpen);
    EXPECT_FALSE(korm->is_check_internet);  // "offline_play_on_off" 1

    // hasLine compares the whole text, so the trailing space after each unit name matters: it is
    // the message with an empty id behind it. The bare "1" is the hitbox value 1.0 printed without
    // a fraction, as the 0.5 of a later case is.
    for (const char* line : {"log check Common.open_ad_on_off 0", "1", "log check receive remote config",
                             "log check adUnitAppOpen ", "log check adUnitBannerCollapse ",
                             "log check rewardedAdUnitId ", "log check interstitialAdUnitId "})
        EXPECT_TRUE(hasLine(line)) << line;
    // The failure messages of the read carry this prefix, so its absence shows that no step failed
    // or threw.
    EXPECT_FALSE(logContains("[RemoteConfig]"));
    EXPECT_EQ(ads->adUnitAppOpen, "");
    // No promoted games: nothing downloaded, nothing to show.
    EXPECT_FALSE(Advertisements::moreGamesInit);
}

TEST_F(RemoteReadTest, TheShippedConfigurationLandsInEveryDestination) {
    // connect puts the script in place itself, so launch follows it. readWith would set another
    // script and replace the one under test.
    remoteconfig::connect(contentDir(), "");
    launch();
    std::ifstream in(contentDir() / remoteconfig::kDefaultFile);
    const nlohmann::json doc = nlohmann::json::parse(in);
    const nlohmann::json& v = doc.at("values");
    // Sixty is the 59 settings of missingKeyDefaults plus MRec_ad_on_off. A key added to the
    // shipped file changes this count and should get a row in that table too.
    EXPECT_EQ(v.size(), 60u);
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string& key = it.key();
        // This key has no setting to look up. Its value is checked inverted on both ad paths, and
        // the continue keeps it away from the type lookup below, which would end the test.
        if (key == "MRec_ad_on_off") {
            EXPECT_EQ(ads->is_offMRec, !it->get<bool>());
            EXPECT_EQ(mediation->_isOffMRec, !it->get<bool>());
            continue;
        }
        const std::string field = fieldOfKey(key);
        const auto type = Fields::typeOf(field);
        // An assertion rather than an expectation, because the switch dereferences the type: an
        // unknown field has to end the test here.
        ASSERT_TRUE(type) << key;
        FieldValue expected;
        // The type is taken from the setting and not from the JSON value, so a double written as a
        // whole number in the file is still compared as a double.
        switch (*type) {
            case Utilities::FieldType::Int:
                // This one row has a lower bound: 10 in the file would be expected as 30, while 45
                // would stay 45. The other integers are expected as written.
                expected = key == "open_ad_capping_time" ? std::max(it->get<int>(), 30) : it->get<int>();
                break;
            case Utilities::FieldType::Bool: expected = it->get<bool>(); break;
            case Utilities::FieldType::Double: expected = it->get<double>(); break;
            default: expected = it->get<std::string>(); break;
        }
        EXPECT_EQ(Fields::get(field), expected) << key;
    }
    // The hand-over takes the four ids from the _admob keys. Note that adUnitBannerCollapse is
    // filled from ads_banner_id_admob and not from ads_collapse_id.
    EXPECT_EQ(ads->adUnitAppOpen, v.at("ads_aoa_id_admob").get<std::string>());
    EXPECT_EQ(ads->adUnitBannerCollapse, v.at("ads_banner_id_admob").get<std::string>());
    EXPECT_EQ(ads->rewardedAdUnitId, v.at("ads_reward_id_admob").get<std::string>());
    EXPECT_EQ(ads->interstitialAdUnitId, v.at("ads_inter_id_admob").get<std::string>());
    EXPECT_TRUE(hasLine("log check interstitialAdUnitId " + v.at("ads_inter_id_admob").get<std::string>()));
    EXPECT_EQ(ads->config_time_countdown_show_inters_myworld, v.at("inters_ad_myworld_capping_time").get<int>());
}

// --- the rows that do more than copy -------------------------------------------------------------

struct MappingCase {
    // Also becomes the test's name suffix, so it must be unique within the suite and hold letters
    // and digits only.
    const char* name;
    // Values are given as text whatever the setting's type; the read converts them. Keys left out
    // take the missing-key default.
    std::map<std::string, std::string> values;
    // The lambdas are not members of the fixture, so the test hands them the objects they inspect.
    std::function<void(RemoteReadFixture&, Advertisements&, KORM::AdManager&, KORM::KORM3rdLib&)> check;
};
// GoogleTest finds this overload through the namespace and prints the case name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const MappingCase& c, std::ostream* os) { *os << c.name; }

class ValueMapping : public RemoteReadTest, public ::testing::WithParamInterface<MappingCase> {};

TEST_P(ValueMapping, EachRowStoresWhatItsDestinationsTake) {
    readWith(values(GetParam().values));
    // This optional stays empty until the read reaches its late row, so it marks a read that got
    // through the rows. Being an assertion, it stops a check from judging settings that were never
    // written.
    ASSERT_TRUE(Common::ads_aoa_id_admob.has_value()) << "the read did not reach its end";
    GetParam().check(*this, *ads, *mediation, *korm);
}

using A = Advertisements;
using M = KORM::AdManager;
using R = KORM::KORM3rdLib;
using F = RemoteReadFixture;

INSTANTIATE_TEST_SUITE_P(
    Rows, ValueMapping,
    ::testing::Values(
        MappingCase{"AppOpenCappingHasAFloorOf30", {{"open_ad_capping_time", "10"}},
                    [](F&, A&, M&, R&) { EXPECT_EQ(Common::open_ad_capping_time, 30); }},
        MappingCase{"AppOpenCappingAbove30IsKept", {{"open_ad_capping_time", "45"}},
                    [](F&, A&, M&, R&) { EXPECT_EQ(Common::open_ad_capping_time, 45); }},
        MappingCase{"OnlyOneSwitchesInterstitialsOff", {{"inters_ad_on_off", "2"}},
                    [](F&, A& a, M& m, R&) {
                        // The setting keeps the raw 2 while both flags stay false: the switch
                        // compares with 1 and does not treat every nonzero value as off.
                        EXPECT_EQ(Common::inters_ad_on_off, 2);
                        EXPECT_FALSE(a.is_offInters);
                        EXPECT_FALSE(m._isOffInters);
                    }},
        MappingCase{"OneSwitchesInterstitialsOffOnBothPaths", {{"inters_ad_on_off", "1"}},
                    [](F&, A& a, M& m, R&) {
                        EXPECT_TRUE(a.is_offInters);
                        EXPECT_TRUE(m._isOffInters);
                    }},
        MappingCase{"AppOpenTwoIsNeitherOffNorOn", {{"open_ad_on_off", "2"}},
                    [](F&, A& a, M& m, R&) {
                        // App-open has three outcomes. 0 gives not off and on, 1 gives off and not
                        // on, and 2 gives neither, so the two flags have to be computed
                        // separately.
                        EXPECT_FALSE(a.is_offAOA);
                        EXPECT_FALSE(m._isOnOrOffAdsOpen);
                        EXPECT_TRUE(hasLine("log check Common.open_ad_on_off 2"));
                    }},
        MappingCase{"AppOpenOneIsOff", {{"open_ad_on_off", "1"}},
                    [](F&, A& a, M& m, R&) {
                        EXPECT_TRUE(a.is_offAOA);
                        EXPECT_FALSE(m._isOnOrOffAdsOpen);
                    }},
        MappingCase{"OfflinePlayZeroChecksTheInternet", {{"offline_play_on_off", "0"}},
                    [](F&, A&, M&, R& r) { EXPECT_TRUE(r.is_check_internet); }},
        MappingCase{"OfflinePlayTwoDoesNot", {{"offline_play_on_off", "2"}},
                    [](F&, A&, M&, R& r) { EXPECT_FALSE(r.is_check_internet); }},
        MappingCase{"IntegersKeepTheirLow32Bits", {{"level_show_rate", "4294967297"}, {"first_inters_delay", "-1"}},
                    [](F&, A&, M&, R&) {
                        // 4294967297 is 2^32 + 1, so the low 32 bits leave 1. It is neither
                        // clamped nor rejected, and -1 keeps its sign.
                        EXPECT_EQ(Common::level_show_rate, 1);
                        EXPECT_EQ(Common::first_inters_delay, -1);
                    }},
        MappingCase{"MRecOffSwitchesBothPaths", {{"MRec_ad_on_off", "false"}},
                    [](F&, A& a, M& m, R&) {
                        EXPECT_TRUE(a.is_offMRec);
                        EXPECT_TRUE(m._isOffMRec);
                    }},
        MappingCase{"BannerOffSwitchesBothPathsAndTheSetting", {{"ads_banner_show", "false"}},
                    [](F&, A& a, M& m, R&) {
                        // Unlike MRec_ad_on_off, the banner key is stored as a setting in its own
                        // sense as well as inverted into the two flags.
                        EXPECT_FALSE(Common::ads_banner_show);
                        EXPECT_TRUE(a.is_offBanner);
                        EXPECT_TRUE(m._isOffBanner);
                    }},
        MappingCase{"ResumeAndRewardSwitches", {{"resume_ad_on_off", "1"}, {"reward_ad_on_off", "1"}},
                    [](F&, A& a, M& m, R&) {
                        EXPECT_TRUE(m._isOffAdsResume);
                        EXPECT_TRUE(a.is_offReward);
                        EXPECT_TRUE(m._isOffReward);
                    }},
        MappingCase{"CappingsReachTheController",
                    {{"inters_ad_capping_time", "12"}, {"inters_ad_myworld_capping_time", "13"},
                     {"reward_ad_capping_time", "14"}, {"native_ad_capping_time", "15"}},
                    [](F&, A& a, M&, R&) {
                        // Four different numbers, so two rows that swapped their destinations
                        // would be caught.
                        EXPECT_EQ(a.config_time_countdown_show_inters, 12);
                        EXPECT_EQ(a.config_time_countdown_show_inters_myworld, 13);
                        EXPECT_EQ(a.config_time_countdown_show_reward, 14);
                        // The native capping is one integer with two destinations: the controller
                        // holds it as a float, and the setting below holds it as an int under
                        // another name.
                        EXPECT_EQ(a.cappingNative, 15.0f);
                        EXPECT_EQ(Common::native_capping_time, 15);
                    }},
        MappingCase{"DifferentlyNamedFields",
                    {{"time_limit_json", "{\"levelTimes\":[]}"}, {"more_games", "{\"moreGameList\":[]}"},
                     {"reward_hitbox", "0.5"}},
                    [](F&, A&, M&, R&) {
                        EXPECT_EQ(Common::time_Limit_level, "{\"levelTimes\":[]}");
                        EXPECT_EQ(Common::more_games_json, "{\"moreGameList\":[]}");
                        EXPECT_EQ(Common::reward_hitbox, 0.5);
                        EXPECT_TRUE(hasLine("0.5"));
                    }},
        MappingCase{"KeysAreCaseSensitive", {{"Level_Show_Rate", "9"}, {"mrec_ad_on_off", "false"}},
                    [](F&, A& a, M&, R&) {
                        // Level_Show_Rate does not match level_show_rate, so the default 2 stands
                        // instead of 9. In the same way the lower-case mrec key leaves MRec
                        // switched on.
                        EXPECT_EQ(Common::level_show_rate, 2);
                        EXPECT_FALSE(a.is_offMRec);
                    }},
        MappingCase{"TheHandOverCopiesTheDirectIds",
                    {{"ads_aoa_id_admob", "aoa"}, {"ads_banner_id_admob", "ban"}, {"ads_reward_id_admob", "rew"},
                     {"ads_inter_id_admob", "int"}},
                    [](F&, A& a, M&, R&) {
                        EXPECT_EQ(a.adUnitAppOpen, "aoa");
                        EXPECT_EQ(a.adUnitBannerCollapse, "ban");
                        EXPECT_EQ(a.rewardedAdUnitId, "rew");
                        EXPECT_EQ(a.interstitialAdUnitId, "int");
                        EXPECT_TRUE(hasLine("log check rewardedAdUnitId rew"));
                    }}),
    [](const ::testing::TestParamInfo<MappingCase>& info) { return std::string(info.param.name); });

// --- failures --------------------------------------------------------------------------------------

struct EarlyFailure {
    const char* name;
    // Changes a script that would otherwise succeed, so the failure under test is the one
    // difference from a normal read.
    std::function<void(sdk::RemoteConfigScript&)> setUp;
    const char* line;
};
void PrintTo(const EarlyFailure& c, std::ostream* os) { *os << c.name; }

class EarlyFailures : public RemoteReadTest, public ::testing::WithParamInterface<EarlyFailure> {};

TEST_P(EarlyFailures, NothingIsReadAndEverySettingKeepsItsCompiledDefault) {
    // Both values would be visible if the read got through: 7 is not the compiled level_show_rate,
    // and the id would fill an optional that starts empty.
    sdk::RemoteConfigScript s = values({{"level_show_rate", "7"}, {"ads_aoa_id_admob", "aoa"}});
    GetParam().setUp(s);
    readWith(s);
    // Waits well past the launch so that a read which went on after reporting its failure would
    // still be noticed.
    waitReal(5);
    settle();
    EXPECT_TRUE(engine::log::contains(GetParam().line, engine::LogLevel::Error)) << GetParam().line;
    // Covers the complete field list rather than the missing-key table: after an early failure
    // even the missing-key defaults must not have been applied.
    for (const auto& f : Fields::all()) EXPECT_EQ(Fields::get(f.name), Fields::compiledDefault(f.name)) << f.name;
    EXPECT_FALSE(Common::ads_aoa_id_admob.has_value());
    EXPECT_FALSE(logContains("log check receive remote config"));
    EXPECT_FALSE(logContains("log check adUnitAppOpen"));
}

// The dependency cases stop before a fetch and name their status in the message. The three fetch
// outcomes share one message, so the log does not tell a throttled fetch from a cancelled one.
INSTANTIATE_TEST_SUITE_P(
    Reads, EarlyFailures,
    ::testing::Values(
        EarlyFailure{"UnavailableMissing",
                     [](auto& s) { s.dependencies.status = sdk::DependencyStatus::UnavailableMissing; },
                     "[RemoteConfig] Firebase is not ready: UnavailableMissing"},
        EarlyFailure{"UnavailableDisabled",
                     [](auto& s) { s.dependencies.status = sdk::DependencyStatus::UnavailableDisabled; },
                     "[RemoteConfig] Firebase is not ready: UnavailableDisabled"},
        EarlyFailure{"UnavailableInvalid",
                     [](auto& s) { s.dependencies.status = sdk::DependencyStatus::UnavailableInvalid; },
                     "[RemoteConfig] Firebase is not ready: UnavailableInvalid"},
        EarlyFailure{"UnavailablePermission",
                     [](auto& s) { s.dependencies.status = sdk::DependencyStatus::UnavailablePermission; },
                     "[RemoteConfig] Firebase is not ready: UnavailablePermission"},
        EarlyFailure{"UnavailableUpdating",
                     [](auto& s) { s.dependencies.status = sdk::DependencyStatus::UnavailableUpdating; },
                     "[RemoteConfig] Firebase is not ready: UnavailableUpdating"},
        EarlyFailure{"UnavailableUpdaterequired",
                     [](auto& s) { s.dependencies.status = sdk::DependencyStatus::UnavailableUpdaterequired; },
                     "[RemoteConfig] Firebase is not ready: UnavailableUpdaterequired"},
        EarlyFailure{"UnavailableOther",
                     [](auto& s) { s.dependencies.status = sdk::DependencyStatus::UnavailableOther; },
                     "[RemoteConfig] Firebase is not ready: UnavailableOther"},
        EarlyFailure{"FaultedFetch", [](auto& s) { s.fetchDefault.outcome = sdk::FetchOutcome::Faulted; },
                     "[RemoteConfig] Fetch failed!"},
        EarlyFailure{"CancelledFetch", [](auto& s) { s.fetchDefault.outcome = sdk::FetchOutcome::Cancelled; },
                     "[RemoteConfig] Fetch failed!"},
        EarlyFailure{"ThrottledFetch", [](auto& s) { s.fetchDefault.outcome = sdk::FetchOutcome::Throttled; },
                     "[RemoteConfig] Fetch failed!"}),
    [](const ::testing::TestParamInfo<EarlyFailure>& info) { return std::string(info.param.name); });

TEST_F(RemoteReadTest, AValueOfTheWrongFormStopsTheReadAtItsRow) {
    // Row 24 fails; rows 23 and before are in, rows 25 and after keep their compiled values.
    readWith(values({{"inters_ad_capping_time", "11"}, {"first_inters_delay", "45"}, {"background_option", "abc"},
                     {"is_bonus_items_everyday_on_off", "true"}, {"ads_inter_type", "7"},
                     {"ads_aoa_id_admob", "aoa"}}));
    // Rows are written one by one and are not rolled back, so the rows ahead of the bad one keep
    // their remote values, in the settings and in the controller.
    EXPECT_EQ(Common::inters_ad_capping_time, 11);
    EXPECT_EQ(ads->config_time_countdown_show_inters, 11);
    EXPECT_EQ(Common::first_inters_delay, 45);
    EXPECT_TRUE(Common::is_adaptive_or_MAX);  // row 22, its default
    EXPECT_EQ(Common::background_option, 0);
    EXPECT_FALSE(Common::is_bonus_items_everyday_on_off);
    // The 2 tells three outcomes apart: 7 would mean the row was read, 1 that the missing-key
    // default was applied, and 2 is the compiled value, so the row was not reached.
    EXPECT_EQ(Common::ads_inter_type, 2);
    EXPECT_EQ(Common::reward_hitbox, 0.0);
    EXPECT_FALSE(Common::ads_aoa_id_admob.has_value());
    EXPECT_TRUE(engine::log::contains("RemoteConfig", engine::LogLevel::Error));
    // The quoted text is the remote value itself, which lets a maintainer find the bad entry from
    // the log.
    EXPECT_TRUE(engine::log::contains("[RemoteConfig] Error fetching data: \"abc\" is not a valid long value",
                                      engine::LogLevel::Error));
    EXPECT_FALSE(logContains("log check receive remote config"));
    EXPECT_FALSE(logContains("log check adUnitAppOpen"));
}

class UnreadablePromotedGames : public RemoteReadTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnreadablePromotedGames, FailAfterTheHandOverHasStartedAndDownloadNothing) {
    // The id sits beside the unreadable text to show the order: it is stored and handed over
    // before the promoted games are parsed.
    readWith(values({{"more_games", GetParam()}, {"ads_aoa_id_admob", "aoa"}}));
    EXPECT_EQ(Common::ads_aoa_id_admob, std::optional<std::string>("aoa"));
    EXPECT_TRUE(hasLine("log check adUnitAppOpen aoa"));
    EXPECT_TRUE(engine::log::contains("engine.json", engine::LogLevel::Error));
    // Only the prefix is matched, since the rest of the message depends on which of the four texts
    // failed.
    EXPECT_TRUE(engine::log::contains("[RemoteConfig] Error fetching data: ", engine::LogLevel::Error));
    EXPECT_FALSE(Advertisements::moreGamesInit);
    EXPECT_TRUE(Advertisements::more_games_icons.empty());
}

// Four ways to be unreadable: not JSON at all, an object without the list, a list entry whose link
// is a number, and an array where an object is expected.
INSTANTIATE_TEST_SUITE_P(Texts, UnreadablePromotedGames,
                         ::testing::Values("{not json", "{\"other\": 1}", "{\"moreGameList\": [{\"iconLink\": 5}]}",
                                           "[]"));

TEST_F(RemoteReadTest, WithoutTheMediationManagerTheReadStopsAtItsFirstWrite) {
    // The fixture's mediation pointer stays null in this scene, so the checks below must not touch
    // it.
    readWith(values({{"inters_ad_capping_time", "11"}, {"inters_ad_on_off", "1"}, {"level_show_rate", "9"}}),
             {.adManager = false});
    // Row 3 wrote the setting and the controller before it reached the missing manager.
    EXPECT_EQ(Common::inters_ad_capping_time, 11);
    EXPECT_EQ(Common::inters_ad_on_off, 1);
    EXPECT_TRUE(ads->is_offInters);
    // The value 9 was sent, but this row comes after the one that threw, so the setting is still
    // 2.
    EXPECT_EQ(Common::level_show_rate, 2);
    EXPECT_TRUE(logContains("==> Singleton doesnt exist!!! <=="));
    EXPECT_TRUE(engine::log::contains("[RemoteConfig] Error fetching data: no KORM.AdManager in the scene",
                                      engine::LogLevel::Error));
}

TEST_F(RemoteReadTest, WithoutTheFrameworkManagerNothingIsFetched) {
    readWith(values({{"level_show_rate", "9"}}), {.firebase = false});
    waitReal(3);
    EXPECT_TRUE(logContains("==> Singleton doesnt exist!!! <=="));
    // An empty call list shows that the remote service was never asked, which a check on the
    // settings alone could not tell from a failed fetch.
    EXPECT_TRUE(sdk::RemoteConfig::instance().calls().empty());
    EXPECT_EQ(Common::level_show_rate, 2);
}

TEST_F(RemoteReadTest, AServiceThatNeverAnswersLeavesTheDefaultsAndTheGameRunning) {
    sdk::RemoteConfigScript s = values({{"level_show_rate", "9"}});
    // Without a status the dependency check stays pending, which is different from answering with
    // an unavailable status.
    s.dependencies.status.reset();
    readWith(s);
    waitReal(30);
    EXPECT_FALSE(Common::ads_aoa_id_admob.has_value());
    EXPECT_EQ(Common::level_show_rate, 2);
    // Even after thirty seconds no error is logged: the read simply stays waiting.
    EXPECT_FALSE(logContains("[RemoteConfig]"));
}

TEST_F(RemoteReadTest, TheCallbackFollowsAReadOrAnExceptionButNotAFailedStep) {
    // The launch performs its own read first. The counter starts afterwards, so it counts the
    // explicit calls alone.
    readWith(values({{"level_show_rate", "3"}}));
    int calls = 0;
    // forget starts the task without waiting for it, and the callback holds calls by reference, so
    // settle has to run the task before the count is checked.
    engine::forget(ads->LoadRemoteConfigAsync([&] { ++calls; }));
    settle();
    EXPECT_EQ(calls, 1);
    // "x" cannot be converted to a number, so this read throws part-way. The callback still runs
    // and the count goes from 1 to 2.
    sdk::RemoteConfigScript bad = values({{"level_show_rate", "x"}});
    script(bad);
    engine::forget(ads->LoadRemoteConfigAsync([&] { ++calls; }));
    settle();
    EXPECT_EQ(calls, 2);
    // The script still holds the bad value, but a faulted fetch ends the read before any value is
    // converted. That path skips the callback, so the count stays at 2.
    bad.fetchDefault.outcome = sdk::FetchOutcome::Faulted;
    script(bad);
    engine::forget(ads->LoadRemoteConfigAsync([&] { ++calls; }));
    settle();
    EXPECT_EQ(calls, 2);
}

// --- the fixture files, through the same loader the command line uses -------------------------------

std::filesystem::path fixture(const char* name) {
    return std::filesystem::path(SR_SOURCE_DIR) / "tests/game/services/fixtures" / name;
}

struct FileCase {
    const char* file;
    // Takes no arguments because these checks look at the static settings alone.
    std::function<void()> check;
};
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.file; }

class FixtureFiles : public RemoteReadTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(FixtureFiles, ReadAsTheirCommentsSay) {
    remoteconfig::connect(contentDir(), fixture(GetParam().file).string());
    EXPECT_TRUE(logContains(std::string("Remote config: values from ")));
    launch();
    GetParam().check();
}

INSTANTIATE_TEST_SUITE_P(
    Files, FixtureFiles,
    ::testing::Values(
        FileCase{"remote_empty.json",
                 [] {
                     // 1 is the missing-key default while the compiled value is 2, so this shows
                     // that the read ran although the file gives no values.
                     EXPECT_EQ(Common::ads_inter_type, 1);
                     // An optional holding empty text differs from an empty optional: the row was
                     // written.
                     EXPECT_EQ(Common::ads_aoa_id_admob, std::optional<std::string>(""));
                 }},
        FileCase{"remote_bad_row.json",
                 [] {
                     EXPECT_EQ(Common::inters_ad_capping_time, 11);
                     EXPECT_EQ(Common::first_inters_delay, 45);
                     EXPECT_EQ(Common::background_option, 0);
                     EXPECT_FALSE(Common::is_bonus_items_everyday_on_off);
                     EXPECT_FALSE(Common::ads_aoa_id_admob.has_value());
                 }},
        FileCase{"remote_out_of_range.json",
                 [] {
                     // The same limits as in the mapping cases, now through the file loader: the
                     // low 32 bits, a kept sign and the floor of 30.
                     EXPECT_EQ(Common::level_show_rate, 1);
                     EXPECT_EQ(Common::first_inters_delay, -1);
                     EXPECT_EQ(Common::open_ad_capping_time, 30);
                 }},
        FileCase{"remote_tuned.json",
                 [] {
                     EXPECT_TRUE(Common::is_bonus_items_everyday_on_off);
                     EXPECT_NE(Common::time_Limit_level.find(R"({"level":3,"timeRank":7})"), std::string::npos);
                 }}),
    [](const ::testing::TestParamInfo<FileCase>& info) {
        // GoogleTest does not accept a dot in a test name, so remote_bad_row.json is cut at the
        // dot and loses its underscores, giving remotebadrow.
        std::string n = info.param.file;
        n = n.substr(0, n.find('.'));
        n.erase(std::remove(n.begin(), n.end(), '_'), n.end());
        return n;
    });

TEST_F(RemoteReadTest, AnUnreadableFileIsNamedAndTheShippedDefaultsStandIn) {
    const auto bad = dataDir() / "broken.json";
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before connect reads it. The values part is well formed; the fault is in the fetch part.
    std::ofstream(bad) << R"({"values": {"level_show_rate": 3}, "fetch": [{"outcome": "sometimes"}]})";
    remoteconfig::connect(contentDir(), bad.string());
    EXPECT_TRUE(engine::log::contains(bad.string() + ": $.fetch[0].outcome: unknown outcome \"sometimes\"",
                                      engine::LogLevel::Error));
    EXPECT_TRUE(logContains("default.json instead"));
    launch();
    EXPECT_EQ(Common::ads_aoa_id_admob, std::optional<std::string>("sr-placeholder-admob-app-open"));
    // The broken file offered 3. Getting 2 shows that it was rejected as a whole and that its
    // readable part was not used.
    EXPECT_EQ(Common::level_show_rate, 2);
}

TEST_F(RemoteReadTest, AMissingFileIsNamedAndTheShippedDefaultsStandIn) {
    remoteconfig::connect(contentDir(), (dataDir() / "nowhere.json").string());
    EXPECT_TRUE(engine::log::contains("Remote config: cannot read", engine::LogLevel::Error));
    launch();
    EXPECT_TRUE(Common::ads_aoa_id_admob.has_value());
}

TEST_F(RemoteReadTest, AWebAddressGivesTheServersValues) {
    // Declared first so that it outlives the launch, which does the fetching.
    engine::test::TestHttpServer server;
    std::ifstream in(fixture("remote_tuned.json"));
    std::stringstream body;
    body << in.rdbuf();
    server.route("/tuning.json", engine::test::TestHttpServer::reply(200, "OK", "application/json", body.str()));
    remoteconfig::connect(contentDir(), server.url("/tuning.json"));
    launch();
    EXPECT_TRUE(Common::is_bonus_items_everyday_on_off);
    EXPECT_EQ(Common::first_inters_delay, 45);
    // A lower bound, so the test does not depend on how many times the address is asked.
    EXPECT_GE(server.requests(), 1);
}

TEST_F(RemoteReadTest, AWebAddressThatFailsIsAFailedFetch) {
    engine::test::TestHttpServer server;
    // No route is registered for this path, so the request cannot deliver a configuration.
    remoteconfig::connect(contentDir(), server.url("/missing.json"));
    launch();
    EXPECT_TRUE(engine::log::contains("[RemoteConfig] Fetch failed!", engine::LogLevel::Error));
    // A web address has no fallback to the shipped file, unlike a missing or broken local file:
    // the fetch fails and the settings stay as compiled.
    EXPECT_FALSE(Common::ads_aoa_id_admob.has_value());
}

// Needs no scene, because the getters are static and are called here without a configuration.
TEST(RemoteReadGetters, WithoutAConfigurationEveryGetterGivesItsDefault) {
    // The defaults passed in differ from the ones the read uses, 5 instead of 2 and 1.5 instead of
    // 1.0, so the result must come from the argument and not from a built-in table.
    EXPECT_EQ(Advertisements::GetLongValue(nullptr, "level_show_rate", 5), 5);
    EXPECT_TRUE(Advertisements::GetBoolValue(nullptr, "ads_banner_show", true));
    EXPECT_EQ(Advertisements::GetStringValue(nullptr, "ads_aoa_id_admob", "x"), "x");
    EXPECT_EQ(Advertisements::GetDoubleValue(nullptr, "reward_hitbox", 1.5), 1.5);
}

}  // namespace
}  // namespace remote_test
