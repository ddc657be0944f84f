/*
 * Keeps two flags and a clock for an effect: play, stop and pause set the flags, and update moves
 * the clock while the effect runs. The counters rise with each play, stop or clear request, even
 * when it changes no flag.
 */
#include "engine/ui/ParticleSystem.h"

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

SR_REGISTER(ParticleSystem, Component, "ParticleSystem") { ParticleSystem::describe(t); }

void ParticleSystem::describe(TypeBuilder<ParticleSystem>& t) {
    t.field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("loop", &ParticleSystem::loop)
        .field("duration", &ParticleSystem::duration)
        .method("Play", &ParticleSystem::Play)
        .method("Stop", &ParticleSystem::Stop)
        .method("Clear", &ParticleSystem::Clear);
}

template <class F>
void ParticleSystem::each(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    for (auto* ps : gameObject().getComponentsInChildren<ParticleSystem>(true)) f(*ps);
}

void ParticleSystem::play(bool withChildren) {
    each(withChildren, [](ParticleSystem& p) {
        // Resuming keeps the clock, a start after a stop sets it to 0, and a play while already
        // running only raises the count.
        if (p.paused_) {
            p.paused_ = false;
        } else if (!p.playing_) {
            p.time_ = 0;
        }
        p.playing_ = true;
        ++p.plays_;
    });
}

void ParticleSystem::stop(bool withChildren) {
    each(withChildren, [](ParticleSystem& p) {
        p.playing_ = false;
        p.paused_ = false;
        ++p.stops_;
    });
}

void ParticleSystem::clear(bool withChildren) {
    each(withChildren, [](ParticleSystem& p) { ++p.clears_; });
}

void ParticleSystem::pause(bool withChildren) {
    each(withChildren, [](ParticleSystem& p) {
        // playing_ stays true during a pause, so paused_ is never set without it.
        if (p.playing_) p.paused_ = true;
    });
}

// Like the real thing, play-on-awake restarts the effect at every activation.
void ParticleSystem::onEnable() {
    // Child effects have their own onEnable and playOnAwake, so they are not started from here.
    if (playOnAwake) play(false);
}

void ParticleSystem::update() {
    if (!playing_ || paused_) return;
    time_ += Time::deltaTime();
    // With loop set the clock runs on past duration without wrapping.
    if (!loop && time_ >= duration) playing_ = false;
}

}  // namespace engine
