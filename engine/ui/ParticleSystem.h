#pragma once
// Stand-in for a particle effect: it keeps the play state and counts what
// was asked of it; the renderer draws a simple burst while it plays.
// A non-looping effect stops by itself after `duration` seconds of game time.
#include "engine/core/Component.h"

namespace engine {

template <class T> class TypeBuilder;

class ParticleSystem : public Component {
    SR_COMPONENT(ParticleSystem)
public:
    // Scene-bindable settings.
    bool playOnAwake = true;
    bool loop = false;
    float duration = 1.0f;

    // withChildren: also the effects on child objects (as the real thing).
    void play(bool withChildren = true);
    void stop(bool withChildren = true);
    void clear(bool withChildren = true);
    void pause(bool withChildren = true);
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    // Seconds since the last play.
    float time() const { return time_; }

    int playCount() const { return plays_; }
    int stopCount() const { return stops_; }
    int clearCount() const { return clears_; }

    // Scene methods: "Play", "Stop", "Clear".
    void Play() { play(); }
    void Stop() { stop(); }
    void Clear() { clear(); }

    void onEnable() override;
    void update() override;
    static void describe(TypeBuilder<ParticleSystem>& t);

private:
    template <class F>
    void each(bool withChildren, F&& f);
    bool playing_ = false, paused_ = false;
    float time_ = 0;
    int plays_ = 0, stops_ = 0, clears_ = 0;
};

}  // namespace engine
