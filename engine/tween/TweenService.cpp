/*
 * Owns the tweens and moves them on once per frame. A new tween goes into tweens_, or into
 * pending_ during a pass, and into byId_, through which handles reach it. step() advances the live
 * ones, sweeps out the dead, then takes in the pending ones. Elsewhere a tween is only marked
 * dead, so references held during a pass stay valid.
 */
#include "engine/tween/TweenService.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine {

TweenService::TweenService() { Engine::get().addPhaseHook(Phase::Tweens, [this] { step(); }); }
TweenService::~TweenService() = default;

TweenService& TweenService::get() { return Engine::get().service<TweenService>(); }

TweenHandle TweenService::add(std::unique_ptr<Tween> t) {
    TweenHandle h(t->id);
    // The map does not own the tween. Its pointer stays good when the vectors grow or hand the
    // tween over, since only the unique_ptr moves.
    byId_[t->id] = t.get();
    (inPass_ ? pending_ : tweens_).push_back(std::move(t));
    return h;
}

Tween* TweenService::find(std::uint64_t id) const {
    auto it = byId_.find(id);
    return it == byId_.end() || it->second->dead ? nullptr : it->second;
}

int TweenService::killTweensOf(const Object& target) {
    int n = 0;
    // Walks the map rather than tweens_ so that tweens still waiting in pending_ are killed too.
    for (auto& [id, t] : byId_)
        if (!t->dead && t->hasTarget && t->target.get() == &target) {
            t->dead = true;
            ++n;
        }
    return n;
}

std::size_t TweenService::activeCount() const {
    return std::size_t(std::count_if(byId_.begin(), byId_.end(), [](auto& kv) { return !kv.second->dead; }));
}

void TweenService::step() {
    const Clocks& clocks = Engine::get().clocks();
    // Re-entrancy: callbacks may create and kill tweens. Tweens created during
    // the pass wait in pending_ and first run in the next pass; kills only
    // mark, and the sweep after the pass removes them.
    inPass_ = true;
    for (std::size_t i = 0, n = tweens_.size(); i < n; ++i) {
        Tween& t = *tweens_[i];
        if (t.dead) continue;
        try {
            advance(t, t.ignoreTimeScale ? clocks.unscaledDeltaUs : clocks.deltaUs);
        } catch (const std::exception& ex) {
            log::error(std::string("Exception in a tween: ") + ex.what());
            // Throwing accessors would fail again every frame, so the tween ends here. Exceptions
            // from completion callbacks are caught in complete() and do not reach this point.
            t.dead = true;
        }
    }
    inPass_ = false;
    sweep();
    for (auto& t : pending_) tweens_.push_back(std::move(t));
    pending_.clear();
}

void TweenService::advance(Tween& t, std::int64_t dt) {
    if (t.paused) return;
    if (t.targetGone()) {
        t.dead = true;
        return;
    }
    if (t.delayElapsedUs < t.delayUs) {
        t.delayElapsedUs += dt;
        if (t.delayElapsedUs < t.delayUs) return;
        // Only the time past the delay is played: with a delay of 500000, 490000 elapsed and a
        // step of 16000, 6000 remains.
        dt = t.delayElapsedUs - t.delayUs;
    }
    if (!t.started) {
        t.start = t.from ? *t.from : t.get();
        t.started = true;
    }
    if (!t.backwards) {
        t.positionUs += dt;
        if (t.atEnd()) {
            // Drops the overshoot, so that playing backwards later starts exactly from the end.
            t.positionUs = t.totalUs();
            t.set(t.finalValue());
            complete(t);
            return;
        }
    } else {
        t.positionUs -= dt;
        if (t.positionUs <= 0) {
            t.positionUs = 0;
            t.set(t.start);
            t.paused = true;
            return;
        }
    }
    t.set(t.valueAt(t.positionUs));
}

// The dead or paused mark is set before the callback runs; set afterwards, it would undo a restart
// made inside the callback.
void TweenService::complete(Tween& t) {
    if (t.autoKill) t.dead = true;
    else t.paused = true;
    if (!t.onComplete) return;
    // Moved out while it runs, not copied (a copy allocates): the callback
    // may kill or replay this very tween, or give it a new callback, which
    // then stays.
    auto fn = std::move(t.onComplete);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly for the
    // check below to tell whether the callback set a new one.
    t.onComplete = nullptr;
    try {
        fn();
    } catch (const std::exception& ex) {
        log::error(std::string("Exception in a tween's completion callback: ") + ex.what());
    }
    if (!t.onComplete) t.onComplete = std::move(fn);
}

void TweenService::sweep() {
    if (std::none_of(tweens_.begin(), tweens_.end(), [](auto& t) { return t->dead; }) &&
        std::none_of(pending_.begin(), pending_.end(), [](auto& t) { return t->dead; }))
        return;
    // The map goes first because this loop reads each tween through its pointer, which erasing
    // from tweens_ would leave dangling.
    for (auto it = byId_.begin(); it != byId_.end();)
        it = it->second->dead ? byId_.erase(it) : std::next(it);
    // A tween killed while pending loses only its map entry here. It still moves to tweens_, is
    // skipped there as dead, and is freed by the next sweep.
    std::erase_if(tweens_, [](auto& t) { return t->dead; });
}

}  // namespace engine
