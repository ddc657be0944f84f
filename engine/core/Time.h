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
    // Every part is atomic: worker threads stamp log lines with local time
    // while the main thread runs frames or a test moves the clock.
    void setEpoch(TimePoint epoch) {
        epochUs_.store(std::chrono::duration_cast<std::chrono::microseconds>(epoch.time_since_epoch()).count(),
                       std::memory_order_relaxed);
    }
    void setUtcOffsetMinutes(int m) { utcOffsetMinutes_.store(m, std::memory_order_relaxed); }
    int utcOffsetMinutes() const { return utcOffsetMinutes_.load(std::memory_order_relaxed); }
    void advance(std::chrono::seconds s) {
        offsetUs_.fetch_add(std::chrono::duration_cast<std::chrono::microseconds>(s).count(), std::memory_order_relaxed);
    }
    TimePoint utcNow() const;
    DateTime utc() const;
    DateTime local() const;
    static DateTime breakDown(TimePoint t, int offsetMinutes);
    // The engine publishes its real time here each frame.
    void publishRealMicros(std::int64_t us) { realUs_.store(us, std::memory_order_relaxed); }

private:
    std::atomic<std::int64_t> realUs_{0};
    std::atomic<std::int64_t> epochUs_{0};
    std::atomic<std::int64_t> offsetUs_{0};
    std::atomic<int> utcOffsetMinutes_{0};
};

}  // namespace engine
