#pragma once
// Counters and sums of stored values stop at their type's limits instead of
// wrapping: a stored gold of inf, or a launch counter at 2147483647, must not
// turn into the most negative number one step later.
#include <cstdint>
#include <limits>

namespace Utilities {

template <typename Int>
constexpr Int saturatingAdd(Int a, Int b) {
    Int sum{};
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<Int>::max() : std::numeric_limits<Int>::min();
}

static_assert(saturatingAdd<std::int32_t>(2147483647, 1) == 2147483647);
static_assert(saturatingAdd<std::int64_t>(std::numeric_limits<std::int64_t>::min(), -1) ==
              std::numeric_limits<std::int64_t>::min());

}  // namespace Utilities
