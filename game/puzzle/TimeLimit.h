#pragma once
// Countdown minutes per normal level, as built at every scene start (also the
// shape of the remote value "time_limit_json").
#include <tuple>
#include <vector>

#include "engine/json/Fields.h"

struct TimeLimitLevel {
    int level = 0;     // 1-based; carried, never consulted (entries go by position)
    int timeRank = 0;  // whole minutes

    TimeLimitLevel() = default;
    TimeLimitLevel(int level, int timeRank) : level(level), timeRank(timeRank) {}
};
SR_JSON_RECORD(TimeLimitLevel, level, timeRank)

struct TimeLimit {
    std::vector<TimeLimitLevel> levelTimes;
};
SR_JSON_RECORD(TimeLimit, levelTimes)

// Minutes of level n (1-based) when no usable remote table exists.
constexpr int defaultTimeRank(int level) {
    if (level <= 2) return 5;
    if (level <= 10) return 3;
    if (level <= 20) return 4;
    return 5;
}
