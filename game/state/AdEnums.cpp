/*
 * Turns ad enum values into text by using each value as an index into a name table, through one
 * shared helper.
 */
#include "game/state/AdEnums.h"

#include <array>
#include <string_view>

namespace {

template <std::size_t N>
std::string nameOrNumber(const std::array<std::string_view, N>& names, int value) {
    // The sign is tested before the cast, as a negative value would become a huge index. With
    // seven names, 6 gives "native" and 7 gives "7".
    if (value >= 0 && static_cast<std::size_t>(value) < N) return std::string(names[static_cast<std::size_t>(value)]);
    return std::to_string(value);
}

}  // namespace

std::string toString(AD_TYPE type) {
    static constexpr std::array<std::string_view, 7> names = {
        "open", "resume", "banner", "inter", "reward", "MRec", "native"};
    return nameOrNumber(names, static_cast<int>(type));
}

std::string toString(AD_STATE state) {
    static constexpr std::array<std::string_view, 9> names = {
        "load",      "load_done",      "load_fail",   "show",           "show_fail",
        "show_open", "show_open_fail", "show_resume", "show_resume_fail"};
    return nameOrNumber(names, static_cast<int>(state));
}
