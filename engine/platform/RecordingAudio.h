#pragma once
// A sound device that records instead of playing, for headless runs: every
// call that got through (a known clip) becomes an entry with the frame and
// time it happened at, so a test can ask what played and when. Only the
// newest entries are kept, so a long headless session's memory stays flat.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/AudioBackend.h"

namespace engine {

struct AudioEvent {
    enum class Action { PlayMusic, StopMusic, MuteMusic, UnmuteMusic, MusicVolume, PlayOneShot, StopEffects, EffectVolume };
    Action action;
    std::string clip;        // empty for actions without one
    float value = 0;         // the volume of the volume actions
    std::int64_t frame = 0;
    std::int64_t timeUs = 0;
};

const char* toString(AudioEvent::Action a);

class RecordingAudio : public AudioBackend {
public:
    struct Stamp {
        std::int64_t frame = 0;
        std::int64_t timeUs = 0;
    };
    // Records only, or records and passes every call on to another device.
    RecordingAudio() = default;
    explicit RecordingAudio(std::unique_ptr<AudioBackend> forwardTo);

    // Where the frame and time of an entry come from (the harness sets the
    // engine's clocks; until then both are 0).
    void setClock(std::function<Stamp()> clock) { clock_ = std::move(clock); }

    static constexpr std::size_t kKeptEvents = 4096;

    // The newest entries (at most kKeptEvents), oldest first.
    const std::deque<AudioEvent>& events() const { return events_; }
    void clearEvents() { events_.clear(); }
    // The clips started as effects, in order.
    std::vector<std::string> oneShots() const;
    std::size_t count(AudioEvent::Action action, std::string_view clip = {}) const;

protected:
    void onClipAdded(const std::string& name, const ClipBytes& clip) override;
    // Recording needs no sound; a wrapped device may.
    bool wantsClipBytes() const override { return next_ && next_->wantsClipBytes(); }
    void onGeneratedClipsReady() override {
        if (next_) next_->onGeneratedClipsReady();
    }
    void onPlayMusic(const std::string& name, const ClipBytes& clip) override;
    void onStopMusic() override;
    void onMusicMuted(bool muted) override;
    void onMusicVolume(float volume) override;
    void onPlayOneShot(const std::string& name, const ClipBytes& clip) override;
    void onStopEffects() override;
    void onEffectVolume(float volume) override;

private:
    void record(AudioEvent::Action a, std::string clip = {}, float value = 0);

    std::unique_ptr<AudioBackend> next_;
    std::function<Stamp()> clock_;
    std::deque<AudioEvent> events_;
};

}  // namespace engine
