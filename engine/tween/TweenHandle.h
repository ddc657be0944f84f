#pragma once
// A handle to a tween: a plain value to keep in a field and pass around.
// Every call on a handle whose tween is gone (completed, killed, dropped with
// its target, or never set) does nothing, so keeping a stale one is harmless.
//
// Settings take effect from the next tween pass; `setFrom` only before the
// tween has started. They return the handle, so they chain:
//   TweenHandle h = tween::anchorPosY(rect, -100, 0.6f).setDelay(0.5f)
//                       .setEase(Ease::OutExpo).onComplete([] { ... });
#include <cstdint>
#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace engine {

struct Tween;

class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::uint64_t id) : id_(id) {}

    TweenHandle setDelay(float seconds) const;
    TweenHandle setEase(Ease e) const;
    // loops: cycles in all (1 plays once), -1 endless.
    TweenHandle setLoops(int loops, LoopType type = LoopType::Restart) const;
    // True: advances with unscaled time (runs at time scale 0).
    TweenHandle setIgnoreTimeScale(bool on = true) const;
    // False: at its end the tween stays (paused), so it can be played again.
    TweenHandle setAutoKill(bool on) const;
    // Start from this value instead of the one read when the tween starts.
    TweenHandle setFrom(Vec3 v) const;
    TweenHandle setFrom(Vec2 v) const { return setFrom(Vec3(v)); }
    TweenHandle setFrom(float v) const { return setFrom(Vec3{v, 0, 0}); }
    // Runs in the tween pass that applied the end value; never inside the
    // call that created the tween. Killing the tween drops it unrun.
    TweenHandle onComplete(std::function<void()> fn) const;

    // Stops it for good without completing: no end value, no callback.
    void kill() const;
    void pause() const;
    // Resumes in its current direction.
    void play() const;
    // Plays towards the end / the start from where it stands now. Reaching
    // the start does not count as completion.
    void playForward() const;
    void playBackwards() const;
    // Back to the start value (of the first start; nothing applied when it
    // has not started and has no `from`), delay included, and paused.
    void rewind() const;
    // Rewind, then play.
    void restart() const;

    // Alive: not completed (with auto-kill), killed or dropped.
    bool isActive() const;
    bool isPlaying() const;
    bool isBackwards() const;
    // Seconds played over all cycles, not counting the delay.
    float elapsed() const;

    std::uint64_t id() const { return id_; }
    friend bool operator==(const TweenHandle&, const TweenHandle&) = default;

private:
    Tween* tween() const;
    std::uint64_t id_ = 0;
};

}  // namespace engine
