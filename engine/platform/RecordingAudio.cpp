/*
 * Turns the audio hooks called by the base class into a bounded log, then repeats the call on a
 * wrapped device if there is one. The playback, stop, mute and volume hooks go through record(),
 * which stamps the entry before anything is forwarded. Queries such as oneShots() and count() read
 * the same log, so they see only what has not been cleared or pushed out.
 */
#include "engine/platform/RecordingAudio.h"

namespace engine {

const char* toString(AudioEvent::Action a) {
    switch (a) {
        case AudioEvent::Action::PlayMusic: return "PlayMusic";
        case AudioEvent::Action::StopMusic: return "StopMusic";
        case AudioEvent::Action::MuteMusic: return "MuteMusic";
        case AudioEvent::Action::UnmuteMusic: return "UnmuteMusic";
        case AudioEvent::Action::MusicVolume: return "MusicVolume";
        case AudioEvent::Action::PlayOneShot: return "PlayOneShot";
        case AudioEvent::Action::StopEffects: return "StopEffects";
        case AudioEvent::Action::EffectVolume: return "EffectVolume";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "?";
}

// Takes ownership of the wrapped device; a null pointer gives the same record-only behaviour as
// the default constructor.
RecordingAudio::RecordingAudio(std::unique_ptr<AudioBackend> forwardTo) : next_(std::move(forwardTo)) {}

void RecordingAudio::record(AudioEvent::Action a, std::string clip, float value) {
    const Stamp s = clock_ ? clock_() : Stamp{};
    events_.push_back({a, std::move(clip), value, s.frame, s.timeUs});
    // One entry goes in per call, so dropping one is enough to hold the limit: the 4097th push
    // removes the oldest and leaves 4096.
    if (events_.size() > kKeptEvents) events_.pop_front();
}

std::vector<std::string> RecordingAudio::oneShots() const {
    std::vector<std::string> out;
    for (const auto& e : events_)
        if (e.action == AudioEvent::Action::PlayOneShot) out.push_back(e.clip);
    return out;
}

// An empty clip matches every entry of the action, so count(PlayOneShot) totals all effects while
// a name narrows it to one clip.
std::size_t RecordingAudio::count(AudioEvent::Action action, std::string_view clip) const {
    std::size_t n = 0;
    for (const auto& e : events_)
        if (e.action == action && (clip.empty() || e.clip == clip)) ++n;
    return n;
}

// Leaves no entry in the log. Plays are forwarded by name alone, so the wrapped device has to be
// given the clip here first.
void RecordingAudio::onClipAdded(const std::string& name, const ClipBytes& clip) {
    if (next_) next_->adopt(name, clip);
}

void RecordingAudio::onPlayMusic(const std::string& name, const ClipBytes&) {
    record(AudioEvent::Action::PlayMusic, name);
    if (next_) next_->playMusic(name);
}

void RecordingAudio::onStopMusic() {
    record(AudioEvent::Action::StopMusic);
    if (next_) next_->stopMusic();
}

void RecordingAudio::onMusicMuted(bool muted) {
    record(muted ? AudioEvent::Action::MuteMusic : AudioEvent::Action::UnmuteMusic);
    if (next_) next_->setMusicMuted(muted);
}

void RecordingAudio::onMusicVolume(float volume) {
    record(AudioEvent::Action::MusicVolume, {}, volume);
    if (next_) next_->setMusicVolume(volume);
}

void RecordingAudio::onPlayOneShot(const std::string& name, const ClipBytes&) {
    record(AudioEvent::Action::PlayOneShot, name);
    if (next_) next_->playOneShot(name);
}

void RecordingAudio::onStopEffects() {
    record(AudioEvent::Action::StopEffects);
    if (next_) next_->stopAllEffects();
}

void RecordingAudio::onEffectVolume(float volume) {
    record(AudioEvent::Action::EffectVolume, {}, volume);
    if (next_) next_->setEffectVolume(volume);
}

}  // namespace engine
