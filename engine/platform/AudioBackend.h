#pragma once
// The sound device as game code sees it: one looping music source (play,
// stop, mute) and one effect source on which clips play once, overlapping.
// Clips are known by name ("click", "softclick", "peel", "correct",
// "congrats", "coin", "lose", "ding", "music" are generated at start-up;
// WAV files can be added by path). The state the calls leave (which music,
// muted, volumes) is kept here, the same for every back end; a back end only
// makes (or records) the sound.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/platform/ClipSynth.h"

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Clips. A name added twice keeps the newer clip.
    void addClip(const PcmClip& clip);
    void addGeneratedClips();  // every clip of generateGameClips(), synthesised now
    // The same clips known by name at once, their sound made on a worker
    // thread (once per process) and taken in by poll(): start-up never waits
    // for the synthesiser. Until then an effect asked for is skipped by the
    // device (still recorded and counted), and music asked for starts when
    // its clip lands. A back end that makes no sound never synthesises.
    void addGeneratedClipsInBackground();
    // Takes in clips finished in the background; cheap when none are pending.
    void poll();
    // A WAV file under a name; false, after a warning, when it cannot be
    // read or is not a WAV file.
    bool loadClip(const std::string& name, const std::filesystem::path& wav);
    bool hasClip(std::string_view name) const;

    // Music: loops until stopped. Playing the clip that already plays leaves
    // it running; muting keeps it running silently.
    void playMusic(std::string_view clip);
    void playMusic(const AudioClip& clip);
    void stopMusic();
    void setMusicMuted(bool muted);
    void setMusicVolume(float volume);  // 0..1
    bool musicMuted() const { return musicMuted_; }
    bool musicPlaying() const { return !music_.empty(); }
    const std::string& currentMusic() const { return music_; }
    float musicVolume() const { return musicVolume_; }

    // Effects: each call starts the clip once over whatever already plays.
    void playOneShot(std::string_view clip);
    void playOneShot(const AudioClip& clip);
    void stopAllEffects();
    void setEffectVolume(float volume);  // 0..1
    float effectVolume() const { return effectVolume_; }

protected:
    struct ClipBytes {
        // A whole RIFF/WAVE file; null while a generated clip is still being made.
        std::shared_ptr<const std::vector<std::uint8_t>> wav;
    };
    // Whether this back end does anything with a clip's bytes.
    virtual bool wantsClipBytes() const { return true; }
    // Generated clips have landed; a back end may start music it was asked for.
    virtual void onGeneratedClipsReady() {}
    const ClipBytes* clip(std::string_view name) const;

    // What a back end does for each call that got through (a known clip).
    virtual void onClipAdded(const std::string& name, const ClipBytes& clip) {}
    virtual void onPlayMusic(const std::string& name, const ClipBytes& clip) = 0;
    virtual void onStopMusic() = 0;
    virtual void onMusicMuted(bool muted) = 0;
    virtual void onMusicVolume(float volume) = 0;
    virtual void onPlayOneShot(const std::string& name, const ClipBytes& clip) = 0;
    virtual void onStopEffects() = 0;
    virtual void onEffectVolume(float volume) = 0;

private:
    friend class RecordingAudio;  // hands its clips on to the device it wraps
    void adopt(const std::string& name, const ClipBytes& clip);
    // Resolves an asset handle, loading its file the first time.
    std::string resolve(const AudioClip& clip);
    const ClipBytes* known(std::string_view name, const char* use) const;

    std::map<std::string, ClipBytes, std::less<>> clips_;
    bool generatedPending_ = false;
    std::string music_;
    bool musicMuted_ = false;
    float musicVolume_ = 1.0f;
    float effectVolume_ = 1.0f;
};

}  // namespace engine
