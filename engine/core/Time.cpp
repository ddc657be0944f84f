/*
 * Turns the engine's integer microsecond counters into seconds for callers, and the wall clock's
 * parts into calendar dates. Counters stay whole numbers and are converted only on reading, so
 * rounding never builds up in them. The wall clock adds epoch, published real time and offset into
 * one UTC instant, which breakDown() then splits into date fields.
 */
#include "engine/core/Time.h"

#include <ctime>

#include "engine/core/Engine.h"

namespace engine {

float Time::deltaTime() { return float(Engine::get().clocks().deltaUs * 1e-6); }
float Time::unscaledDeltaTime() { return float(Engine::get().clocks().unscaledDeltaUs * 1e-6); }
float Time::time() { return float(Engine::get().clocks().gameUs * 1e-6); }
float Time::unscaledTime() { return float(Engine::get().clocks().realUs * 1e-6); }
// Stays in double because a float near 16384 s can only move in steps of about 2 ms.
double Time::realtimeSinceStartup() { return Engine::get().clocks().realUs * 1e-6; }
std::int64_t Time::frameCount() { return Engine::get().clocks().frameCount; }
float Time::timeScale() { return Engine::get().clocks().timeScale; }
// A negative scale becomes 0, so game time can stop but not run backwards.
void Time::setTimeScale(float s) { Engine::get().clocks().timeScale = s < 0 ? 0 : s; }
std::int64_t Time::gameMicros() { return Engine::get().clocks().gameUs; }
std::int64_t Time::realMicros() { return Engine::get().clocks().realUs; }

WallClock::TimePoint WallClock::utcNow() const {
    std::int64_t us = epochUs_.load(std::memory_order_relaxed) + realUs_.load(std::memory_order_relaxed) +
                      offsetUs_.load(std::memory_order_relaxed);
    return TimePoint(std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::microseconds(us)));
}

DateTime WallClock::breakDown(TimePoint t, int offsetMinutes) {
    using namespace std::chrono;
    // The offset goes in before the split into days, so local time can fall on another date than
    // UTC.
    auto secs = duration_cast<seconds>(t.time_since_epoch()).count() + std::int64_t(offsetMinutes) * 60;
    // Civil-from-days (proleptic Gregorian), independent of the process's zone.
    std::int64_t days = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
    std::int64_t rem = secs - days * 86400;
    // Counts days from 1 March of year 0, which puts the leap day last in each counted year. Day 0
    // becomes 719468, then era 4, yoe 369, doy 306 and mp 10, which ends as 1 January 1970.
    std::int64_t z = days + 719468;
    std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    std::int64_t doe = z - era * 146097;
    std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t y = yoe + era * 400;
    std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    std::int64_t mp = (5 * doy + 2) / 153;
    std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    DateTime dt;
    dt.year = int(y + (m <= 2 ? 1 : 0));
    dt.month = int(m);
    dt.day = int(d);
    dt.hour = int(rem / 3600);
    dt.minute = int(rem / 60 % 60);
    dt.second = int(rem % 60);
    // Adding 11 keeps the sum positive for negative days: day 0 gives 4, day -1 gives 10 % 7 = 3,
    // a Wednesday.
    dt.dayOfWeek = int(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    return dt;
}

DateTime WallClock::utc() const { return breakDown(utcNow(), 0); }
DateTime WallClock::local() const { return breakDown(utcNow(), utcOffsetMinutes()); }

}  // namespace engine
