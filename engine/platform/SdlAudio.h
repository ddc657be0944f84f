#pragma once
// The sound device through SDL2_mixer: the music on the mixer's music
// stream, effects on a pool of channels that grows when every channel is
// busy. Without a sound device it runs silent: one log line at start-up,
// then every call is accepted and only the state is kept.
#include <map>
#include <string>

#include "engine/platform/AudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SdlAudio : public AudioBackend {
public:
    struct Options {
        int frequency = 44100;
        int channels = 16;     // effect channels to start with
        int maxChannels = 64;  // the pool grows up to this many
    };
    SdlAudio();
    explicit SdlAudio(const Options& options);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool silent() const { return !open_; }
    // Effects sounding right now (0 when silent).
    int playingEffects() const;
    // Whether the mixer's music stream is running (false when silent).
    bool deviceMusicPlaying() const;

protected:
    void onPlayMusic(const std::string& name, const ClipBytes& clip) override;
    void onStopMusic() override;
    void onMusicMuted(bool muted) override;
    void onMusicVolume(float volume) override;
    void onPlayOneShot(const std::string& name, const ClipBytes& clip) override;
    void onStopEffects() override;
    void onEffectVolume(float volume) override;
    bool wantsClipBytes() const override { return open_; }
    void onGeneratedClipsReady() override;

private:
    void applyMusicVolume();
    struct Loaded {
        // The bytes these were decoded from; the music streams from them.
        std::shared_ptr<const std::vector<std::uint8_t>> source;
        Mix_Chunk* chunk = nullptr;
        Mix_Music* music = nullptr;
    };
    Loaded& loaded(const std::string& name, const ClipBytes& clip);

    Options options_;
    bool open_ = false;
    int channels_ = 0;
    std::map<std::string, Loaded> loaded_;
};

}  // namespace engine
