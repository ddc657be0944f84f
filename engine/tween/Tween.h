#pragma once
// One running tween: what it drives, its settings and where it stands. Game
// code never holds one; it holds a TweenHandle. Values travel as Vec3 (a
// float in x, a Vec2 in x and y).
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

struct Tween {
    std::uint64_t id = 0;

    // What it drives. With a target, the tween is dropped (silently) once the
    // target is destroyed; the accessors are only called while it lives.
    Ref<Object> target;
    bool hasTarget = false;
    std::function<Vec3()> get;
    std::function<void(Vec3)> set;

    // Settings.
    Vec3 end{};
    std::optional<Vec3> from;  // start here instead of the value read at start
    std::int64_t durationUs = 0;
    std::int64_t delayUs = 0;
    Ease ease = kDefaultEase;
    int loops = 1;  // cycles in all; negative: endless
    LoopType loopType = LoopType::Restart;
    bool ignoreTimeScale = false;
    bool autoKill = true;  // false: stays (paused) at its end so it can be played again
    std::function<void()> onComplete;

    // State.
    Vec3 start{};
    bool started = false;            // start value read (after the delay)
    std::int64_t delayElapsedUs = 0;
    std::int64_t positionUs = 0;     // 0 .. totalUs(), over all cycles
    bool backwards = false;
    bool paused = false;
    bool dead = false;               // completed with autoKill, killed or dropped

    bool targetGone() const { return hasTarget && !target; }
    // Length of all cycles; -1 when endless. A zero-length tween is 0 whatever its loops.
    std::int64_t totalUs() const;
    bool atEnd() const;
    // The value at a position before the end.
    Vec3 valueAt(std::int64_t positionUs) const;
    // The exact value at the end of the last cycle (the start after an even yoyo).
    Vec3 finalValue() const;
};

}  // namespace engine
