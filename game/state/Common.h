#pragma once
// The game's tunable settings. Every launch starts from the values compiled
// in here; the remote-configuration read then overwrites most of them once,
// by name, through CommonFields. Nothing here is persisted.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace Utilities {

struct Common {
    Common() = delete;

    // Ad capping and pacing, in seconds.
    static inline int32_t open_ad_capping_time = 30;
    static inline int32_t ads_aoa_duration = 100;
    static inline int32_t ads_inter_duration = 100;
    static inline int32_t MRec_ad_interval = 5;
    static inline int32_t inters_ad_capping_time = 30;
    static inline int32_t inters_ad_myworld_capping_time = 30;
    static inline int32_t reward_ad_capping_time = 20;
    static inline int32_t native_capping_time = 20;
    static inline int32_t banner_capping_time = 30;
    static inline int32_t ads_inter_first_show = 100;
    static inline int32_t ads_collapse_duration = 100;

    // Ad switches and path choices.
    static inline int32_t inters_ad_on_off = 0;
    static inline int32_t reward_ad_on_off = 0;
    static inline int32_t open_ad_on_off = 0;
    static inline int32_t open_ad_type = 0;
    static inline int32_t resume_ad_on_off = 0;
    static inline int32_t resume_ad_type = 0;
    static inline int32_t offline_play_on_off = 1;
    static inline bool ads_aoa_show = false;
    static inline int32_t ads_aoa_open_count = 1;
    static inline int32_t ads_aoa_type = 1;
    static inline int32_t ads_inter_type = 2;
    static inline bool ads_inter_shown_on_level_end = false;
    static inline int32_t ads_inter_start_level = 1;
    static inline int32_t ads_inter_level_range = 1;
    static inline bool ads_banner_show = false;
    static inline int32_t ads_banner_type = 1;
    static inline int32_t ads_reward_type = 1;
    static inline bool is_adaptive_or_MAX = true;
    static inline bool is_native_on_off = true;
    static inline bool native_ad_home = false;
    static inline bool native_ad_shop = false;
    static inline bool native_ad_game_top = false;
    static inline bool native_ad_game_bottom = false;
    static inline bool mrec_ad_popup_hint = false;
    static inline bool is_first_AOA_on_off = false;
    static inline bool is_first_native_on_off = true;
    static inline bool is_second_native_on_off = true;
    static inline bool ads_collapse_show = false;

    // Ad unit ids. Null until the remote read stores them (as "" at least),
    // so a non-null ads_aoa_id_admob / ads_aoa_id_max is the sign that this
    // launch's remote configuration has been read.
    static inline std::optional<std::string> ads_aoa_id_admob;
    static inline std::optional<std::string> ads_inter_id_admob;
    static inline std::optional<std::string> ads_banner_id_admob;
    static inline std::optional<std::string> ads_reward_id_admob;
    static inline std::optional<std::string> ads_aoa_id_max;
    static inline std::optional<std::string> ads_inter_id_max;
    static inline std::optional<std::string> ads_banner_id_max;
    static inline std::optional<std::string> ads_reward_id_max;
    static inline std::optional<std::string> ads_collapse_id;

    // Game tuning.
    static inline int32_t level_show_rate = 2;
    static inline int32_t first_inters_delay = 30;
    static inline bool is_bonus_items_everyday_on_off = false;
    static inline bool is_inters_mainmenu_to_gameplay_on_off = false;
    static inline double reward_hitbox = 0.0;
    static inline std::string time_Limit_level;
    static inline std::string more_games_json;
    static inline int32_t background_option = 0;
    static inline int32_t time_challenge_in_min = 3;
    static inline int32_t ad_break_level = 8;
    static inline std::string time_json;

    // Run-time flags and settings the remote read leaves alone.
    static inline bool IsInside = false;
    static inline bool isBigLevel = false;
    static inline bool is_first_inters_OK = false;
    static inline int32_t noti_capping_time = 12;
    static inline bool is_banner_on_off = false;

    // Leftovers of an older coin counter; nothing in the game calls them.
    static inline std::string GameKey = "Quorvane_";
    static inline std::string Total_Coin = GameKey + "_Total_Coin";
    static inline int32_t TotalCoin = 0;
    static void Update_Gold_Coin();
    static std::string FormatMoney(int64_t value);
    static std::string FormatMoneyK(int64_t value);
};

// Name-based access to every field of Common, for the remote read and tests.
enum class FieldType { Int, Bool, Double, String, NullableString };

// std::monostate is the null of a NullableString field.
using FieldValue = std::variant<std::monostate, int32_t, bool, double, std::string>;

struct FieldInfo {
    std::string_view name;
    FieldType type;
};

namespace CommonFields {
// Every field, in declaration order.
std::span<const FieldInfo> all();
std::optional<FieldType> typeOf(std::string_view name);
// Empty for an unknown name.
std::optional<FieldValue> get(std::string_view name);
std::optional<FieldValue> compiledDefault(std::string_view name);
// False, leaving the field untouched, for an unknown name or a value of
// another type (a NullableString field takes a std::string or std::monostate).
bool set(std::string_view name, const FieldValue& value);
// Puts every field back to its compiled-in default.
void resetAll();
}  // namespace CommonFields

std::string_view toString(FieldType type);

}  // namespace Utilities
