/*
 * Controls tweens through their id alone. Each call looks the tween up again in the running
 * engine's service and does nothing when it finds none, so no pointer is kept between calls. The
 * calls mostly just change the tween's settings and state, which the next pass acts on; rewind
 * also applies a value at once.
 */
#include "engine/tween/TweenHandle.h"

#include <cmath>

#include "engine/tween/TweenService.h"

namespace engine {

namespace {
std::int64_t toMicros(float seconds) { return seconds > 0 ? std::llround(double(seconds) * 1e6) : 0; }
}  // namespace

// Uses findService rather than the creating accessor, so asking about a stale handle does not set
// up a tween service.
Tween* TweenHandle::tween() const {
    if (!id_) return nullptr;
    auto* e = Engine::current();
    auto* s = e ? e->findService<TweenService>() : nullptr;
    return s ? s->find(id_) : nullptr;
}

TweenHandle TweenHandle::setDelay(float seconds) const {
    if (auto* t = tween()) t->delayUs = toMicros(seconds);
    return *this;
}
TweenHandle TweenHandle::setEase(Ease e) const {
    if (auto* t = tween()) t->ease = e;
    return *this;
}
TweenHandle TweenHandle::setLoops(int loops, LoopType type) const {
    if (auto* t = tween()) {
        t->loops = loops;
        t->loopType = type;
    }
    return *this;
}
TweenHandle TweenHandle::setIgnoreTimeScale(bool on) const {
    if (auto* t = tween()) t->ignoreTimeScale = on;
    return *this;
}
TweenHandle TweenHandle::setAutoKill(bool on) const {
    if (auto* t = tween()) t->autoKill = on;
    return *this;
}
TweenHandle TweenHandle::setFrom(Vec3 v) const {
    if (auto* t = tween(); t && !t->started) t->from = v;
    return *this;
}
TweenHandle TweenHandle::onComplete(std::function<void()> fn) const {
    if (auto* t = tween()) t->onComplete = std::move(fn);
    return *this;
}

void TweenHandle::kill() const {
    // Only marks it: a pass may be using this tween right now, so the service frees it later.
    // Lookups stop finding it at once.
    if (auto* t = tween()) t->dead = true;
}
void TweenHandle::pause() const {
    if (auto* t = tween()) t->paused = true;
}
void TweenHandle::play() const {
    auto* t = tween();
    if (!t) return;
    if (t->backwards) playBackwards();
    else playForward();
}
void TweenHandle::playForward() const {
    auto* t = tween();
    if (!t) return;
    t->backwards = false;
    // A tween kept at its end stays paused; resuming it would complete it again in the next pass
    // and rerun its callback.
    if (!t->atEnd()) t->paused = false;
}
void TweenHandle::playBackwards() const {
    auto* t = tween();
    if (!t) return;
    t->backwards = true;
    if (t->started && t->positionUs > 0) {
        t->paused = false;
    } else {
        // Nothing played yet: it already stands at its start.
        t->paused = true;
        // The next forward play waits the whole delay again.
        t->delayElapsedUs = 0;
    }
}
void TweenHandle::rewind() const {
    auto* t = tween();
    if (!t) return;
    if (t->targetGone()) {
        t->dead = true;
        return;
    }
    // A started tween returns to the start value it recorded, which stays in use for later plays
    // because started is not cleared.
    if (t->started) t->set(t->start);
    else if (t->from) t->set(*t->from);
    t->positionUs = 0;
    t->delayElapsedUs = 0;
    t->backwards = false;
    t->paused = true;
}
void TweenHandle::restart() const {
    rewind();
    // Looked up again because rewind marks the tween dead when its target is gone.
    if (auto* t = tween()) t->paused = false;
}

bool TweenHandle::isActive() const { return tween() != nullptr; }
bool TweenHandle::isPlaying() const {
    auto* t = tween();
    return t && !t->paused;
}
bool TweenHandle::isBackwards() const {
    auto* t = tween();
    return t && t->backwards;
}
float TweenHandle::elapsed() const {
    auto* t = tween();
    return t ? float(double(t->positionUs) * 1e-6) : 0.0f;
}

}  // namespace engine
