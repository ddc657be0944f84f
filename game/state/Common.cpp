/*
 * Implements the coin save and money text of Common, and a registry that reaches Common's static
 * settings by name. Each kFields entry ties a name to the static's address, its type and its
 * start-up value. The CommonFields functions find an entry and go through read or write, so they
 * work on the live statics and not on copies. At engine start the reset at the end puts the
 * start-up values back.
 */
#include "game/state/Common.h"

#include <array>
#include <cstdlib>
#include <type_traits>

#include <fmt/format.h>

#include "engine/core/RunState.h"
#include "engine/prefs/Prefs.h"

namespace Utilities {

// The two names differ only by an underscore: Total_Coin is the preference key, TotalCoin the
// amount saved under it.
void Common::Update_Gold_Coin() { engine::prefs().setInt(Total_Coin, TotalCoin); }

// Groups the printed digits instead of dividing, so the most negative int64 needs no negation. For
// -1234567, start is 1 and count is 7; commas go in before digits 1 and 4, giving -1,234,567.
std::string Common::FormatMoney(int64_t value) {
    const std::string digits = fmt::format("{}", value);
    const std::size_t start = (value < 0) ? 1 : 0;
    std::string out = digits.substr(0, start);
    const std::size_t count = digits.size() - start;
    for (std::size_t i = 0; i < count; ++i) {
        // Without the i > 0 test, a count divisible by three would begin with a comma, as in
        // ",123,456".
        if (i > 0 && (count - i) % 3 == 0) out += ',';
        out += digits[start + i];
    }
    return out;
}

// Below 1000 in magnitude the plain form is used, so 999 stays 999. 1234567 is divided by 1e6 and
// gives 1.23M; -2500 gives -2.5K, because the unit is chosen by magnitude while the sign stays
// with the value.
std::string Common::FormatMoneyK(int64_t value) {
    const double magnitude = std::abs(static_cast<double>(value));
    if (magnitude < 1000.0) return FormatMoney(value);
    double divisor = 1e9;
    char suffix = 'B';
    if (magnitude < 1e6) {
        divisor = 1e3;
        suffix = 'K';
    } else if (magnitude < 1e9) {
        divisor = 1e6;
        suffix = 'M';
    }
    // Two fixed decimals guarantee a point, which stops the zero stripping before it reaches the
    // whole part: 100000 goes from "100.00" through "100." to "100K".
    std::string text = fmt::format("{:.2f}", static_cast<double>(value) / divisor);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text + suffix;
}

namespace {

using Storage = std::variant<int32_t*, bool*, double*, std::string*, std::optional<std::string>*>;

// storage points at the live static, while compiled is a copy taken when the table was built and
// is what resetAll writes back.
struct Field {
    FieldInfo info;
    Storage storage;
    FieldValue compiled;
};

FieldValue read(const Storage& storage) {
    return std::visit(
        [](auto* p) -> FieldValue {
            using T = std::remove_pointer_t<decltype(p)>;
            if constexpr (std::is_same_v<T, std::optional<std::string>>) {
                // A null string is reported as monostate, which keeps it distinct from a string
                // that is merely empty.
                if (!p->has_value()) return std::monostate{};
                return **p;
            } else {
                return *p;
            }
        },
        storage);
}

// The last branch takes whatever the others do not, so a new pointer type in Storage needs its own
// branch or it is reported as a nullable string.
FieldType typeOfStorage(const Storage& storage) {
    return std::visit(
        [](auto* p) {
            using T = std::remove_pointer_t<decltype(p)>;
            if constexpr (std::is_same_v<T, int32_t>) return FieldType::Int;
            else if constexpr (std::is_same_v<T, bool>) return FieldType::Bool;
            else if constexpr (std::is_same_v<T, double>) return FieldType::Double;
            else if constexpr (std::is_same_v<T, std::string>) return FieldType::String;
            else return FieldType::NullableString;
        },
        storage);
}

// Reads the static's current value as its default, so it must run before anything changes that
// static.
Field makeField(std::string_view name, Storage storage) {
    return Field{{name, typeOfStorage(storage)}, storage, read(storage)};
}

// Each field's compiled-in default is captured from the static itself while
// the program starts: the statics of Common.h are initialised before this
// table, which follows their definitions in this file.
#define SR_FIELD(n) makeField(#n, &Common::n)

// The order here is the order in which all() lists the fields. A setting left out can be neither
// found by name nor restored by resetAll.
const std::array kFields = {
    SR_FIELD(open_ad_capping_time),
    SR_FIELD(ads_aoa_duration),
    SR_FIELD(ads_inter_duration),
    SR_FIELD(MRec_ad_interval),
    SR_FIELD(inters_ad_capping_time),
    SR_FIELD(inters_ad_myworld_capping_time),
    SR_FIELD(reward_ad_capping_time),
    SR_FIELD(native_capping_time),
    SR_FIELD(banner_capping_time),
    SR_FIELD(ads_inter_first_show),
    SR_FIELD(ads_collapse_duration),

    SR_FIELD(inters_ad_on_off),
    SR_FIELD(reward_ad_on_off),
    SR_FIELD(open_ad_on_off),
    SR_FIELD(open_ad_type),
    SR_FIELD(resume_ad_on_off),
    SR_FIELD(resume_ad_type),
    SR_FIELD(offline_play_on_off),
    SR_FIELD(ads_aoa_show),
    SR_FIELD(ads_aoa_open_count),
    SR_FIELD(ads_aoa_type),
    SR_FIELD(ads_inter_type),
    SR_FIELD(ads_inter_shown_on_level_end),
    SR_FIELD(ads_inter_start_level),
    SR_FIELD(ads_inter_level_range),
    SR_FIELD(ads_banner_show),
    SR_FIELD(ads_banner_type),
    SR_FIELD(ads_reward_type),
    SR_FIELD(is_adaptive_or_MAX),
    SR_FIELD(is_native_on_off),
    SR_FIELD(native_ad_home),
    SR_FIELD(native_ad_shop),
    SR_FIELD(native_ad_game_top),
    SR_FIELD(native_ad_game_bottom),
    SR_FIELD(mrec_ad_popup_hint),
    SR_FIELD(is_first_AOA_on_off),
    SR_FIELD(is_first_native_on_off),
    SR_FIELD(is_second_native_on_off),
    SR_FIELD(ads_collapse_show),

    SR_FIELD(ads_aoa_id_admob),
    SR_FIELD(ads_inter_id_admob),
    SR_FIELD(ads_banner_id_admob),
    SR_FIELD(ads_reward_id_admob),
    SR_FIELD(ads_aoa_id_max),
    SR_FIELD(ads_inter_id_max),
    SR_FIELD(ads_banner_id_max),
    SR_FIELD(ads_reward_id_max),
    SR_FIELD(ads_collapse_id),

    SR_FIELD(level_show_rate),
    SR_FIELD(first_inters_delay),
    SR_FIELD(is_bonus_items_everyday_on_off),
    SR_FIELD(is_inters_mainmenu_to_gameplay_on_off),
    SR_FIELD(reward_hitbox),
    SR_FIELD(time_Limit_level),
    SR_FIELD(more_games_json),
    SR_FIELD(background_option),
    SR_FIELD(time_challenge_in_min),
    SR_FIELD(ad_break_level),
    SR_FIELD(time_json),

    SR_FIELD(IsInside),
    SR_FIELD(isBigLevel),
    SR_FIELD(is_first_inters_OK),
    SR_FIELD(noti_capping_time),
    SR_FIELD(is_banner_on_off),

    SR_FIELD(GameKey),
    SR_FIELD(Total_Coin),
    SR_FIELD(TotalCoin),
};

#undef SR_FIELD

// The infos are copied into an array of their own so that all() can hand out one contiguous span.
// It must stay below kFields, since it is filled from that table during start-up.
const std::array<FieldInfo, kFields.size()> kInfos = [] {
    std::array<FieldInfo, kFields.size()> infos{};
    for (std::size_t i = 0; i < kFields.size(); ++i) infos[i] = kFields[i].info;
    return infos;
}();

// Names must match exactly, including case. The pointer leads into the constant table, so it stays
// valid while the program runs.
const Field* find(std::string_view name) {
    for (const auto& f : kFields)
        if (f.info.name == name) return &f;
    return nullptr;
}

// The value must hold the field's exact type, as nothing is converted: an int32 1 offered to the
// double reward_hitbox returns false and leaves it unchanged. Monostate is accepted only by the
// nullable strings, which it clears.
bool write(const Storage& storage, const FieldValue& value) {
    return std::visit(
        [&value](auto* p) -> bool {
            using T = std::remove_pointer_t<decltype(p)>;
            if constexpr (std::is_same_v<T, std::optional<std::string>>) {
                if (std::holds_alternative<std::monostate>(value)) {
                    p->reset();
                    return true;
                }
                if (const auto* s = std::get_if<std::string>(&value)) {
                    *p = *s;
                    return true;
                }
                return false;
            } else {
                if (const auto* v = std::get_if<T>(&value)) {
                    *p = *v;
                    return true;
                }
                return false;
            }
        },
        storage);
}

}  // namespace

namespace CommonFields {

std::span<const FieldInfo> all() { return kInfos; }

std::optional<FieldType> typeOf(std::string_view name) {
    const Field* f = find(name);
    if (!f) return std::nullopt;
    return f->info.type;
}

// There are two kinds of nothing here: an empty optional means the name is unknown, while a
// monostate inside it means the field exists and is null.
std::optional<FieldValue> get(std::string_view name) {
    const Field* f = find(name);
    if (!f) return std::nullopt;
    return read(f->storage);
}

std::optional<FieldValue> compiledDefault(std::string_view name) {
    const Field* f = find(name);
    if (!f) return std::nullopt;
    return f->compiled;
}

// False stands for an unknown name as well as for a value of the wrong type; the static is
// untouched in both cases.
bool set(std::string_view name, const FieldValue& value) {
    const Field* f = find(name);
    return f && write(f->storage, value);
}

void resetAll() {
    // Each default was read from the same storage, so its type fits and the result can be ignored.
    // This also resets TotalCoin in memory, without touching the saved preference.
    for (const auto& f : kFields) write(f.storage, f.compiled);
}

}  // namespace CommonFields

std::string_view toString(FieldType type) {
    switch (type) {
        case FieldType::Int: return "int";
        case FieldType::Bool: return "bool";
        case FieldType::Double: return "double";
        case FieldType::String: return "string";
        case FieldType::NullableString: return "nullable string";
    }
    // Reached only by a number cast to FieldType that matches none of its members.
    return "?";
}

// Every engine starts from the compiled-in settings, whatever the last run read.
SR_RUN_STATE_RESET("Utilities::Common") { CommonFields::resetAll(); }

}  // namespace Utilities
