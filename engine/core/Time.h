#pragma once
// Clocks as values. Every clock is an integer count of microseconds that the
// engine advances once per frame; nothing but the frame clock source reads
// the system time, so headless runs are exact ("30 s" is 30,000,000 us).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

namespace engine {

struct Clocks {
    std::int64_t unscaledDeltaUs = 0;
    std::int64_t deltaUs = 0;       // unscaled x time scale
    std::int64_t gameUs = 0;        // sum of scaled deltas
    std::int64_t realUs = 0;        // sum of unscaled deltas
    std::int64_t frameCount = 0;
    float timeScale = 1.0f;
};

// Static facade over the running engine's clocks, in seconds.
struct Time {
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();                  // game time since start
    static float unscaledTime();          // real time since start
    static double realtimeSinceStartup();
    static std::int64_t frameCount();
    static float timeScale();
    static void setTimeScale(float s);
    static std::int64_t gameMicros();
    static std::int64_t realMicros();
};

// Broken-down local or UTC date and time.
struct DateTime {
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int dayOfWeek = 0;  // 0 Sunday
    auto operator<=>(const DateTime&) const = default;
};

// The wall clock: epoch + real time + an offset tests move (day changes,
// long gaps) without running frames. Local time uses a fixed offset from UTC
// (0 in tests; the machine's zone in a window).
class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    void setEpoch(TimePoint epoch) { epoch_ = epoch; }
    void setUtcOffsetMinutes(int m) { utcOffsetMinutes_ = m; }
    int utcOffsetMinutes() const { return utcOffsetMinutes_; }
    void advance(std::chrono::seconds s) { offset_ += s; }
    TimePoint utcNow() const;
    DateTime utc() const;
    DateTime local() const;
    static DateTime breakDown(TimePoint t, int offsetMinutes);
    // The engine publishes its real time here each frame, so worker threads
    // (log time stamps) can read the clock without racing the frame.
    void publishRealMicros(std::int64_t us) { realUs_.store(us, std::memory_order_relaxed); }

private:
    std::atomic<std::int64_t> realUs_{0};
    TimePoint epoch_{};
    std::chrono::microseconds offset_{0};
    int utcOffsetMinutes_ = 0;
};

}  // namespace engine
