/*
 * Plays clips through SDL_mixer, decoding each one on first use and keeping the result in loaded_
 * under its name. The play hooks fetch the cache entry, decode into its music or chunk slot if
 * that is empty, and start it. Volume and mute changes are pushed to the mixer from the state the
 * base class holds. All device access depends on open_, which is set only once both the SDL audio
 * subsystem and the mixer are up.
 */
#include "engine/platform/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fmt/format.h>

#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Maps 0..1 to the mixer's 0..128 with rounding: 0.3 gives 38.4, so 38.
int mixerVolume(float v) { return static_cast<int>(std::lround(v * MIX_MAX_VOLUME)); }
}  // namespace

SdlAudio::SdlAudio() : SdlAudio(Options{}) {}

SdlAudio::SdlAudio(const Options& options) : options_(options) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::info(fmt::format("Audio: no sound device ({}); running silent", SDL_GetError()));
        return;
    }
    if (Mix_OpenAudio(options_.frequency, AUDIO_S16SYS, 2, 1024) != 0) {
        log::info(fmt::format("Audio: no sound device ({}); running silent", Mix_GetError()));
        // Undoes the successful init above; the destructor returns early while open_ is false and
        // would not do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // Has to come before applyMusicVolume(), which does nothing while open_ is false.
    open_ = true;
    channels_ = Mix_AllocateChannels(std::max(1, options_.channels));
    Mix_Volume(-1, mixerVolume(effectVolume()));
    applyMusicVolume();
}

// Playback is halted before the chunks and music are freed, and both are freed before the mixer
// closes, since they belong to it.
SdlAudio::~SdlAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [name, l] : loaded_) {
        if (l.chunk) Mix_FreeChunk(l.chunk);
        if (l.music) Mix_FreeMusic(l.music);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudio::playingEffects() const { return open_ ? Mix_Playing(-1) : 0; }

bool SdlAudio::deviceMusicPlaying() const { return open_ && Mix_PlayingMusic() != 0; }

// Returns the cache entry for a name, with empty slots if it is new or its bytes changed. Bytes
// are compared by pointer, not content. The old music is freed before source is replaced, because
// it streams from those bytes.
SdlAudio::Loaded& SdlAudio::loaded(const std::string& name, const ClipBytes& clip) {
    Loaded& l = loaded_[name];
    if (l.source != clip.wav) {  // new, or the clip was replaced under its name
        if (l.chunk) Mix_FreeChunk(l.chunk);
        if (l.music) Mix_FreeMusic(l.music);
        l = Loaded{clip.wav, nullptr, nullptr};
    }
    return l;
}

void SdlAudio::applyMusicVolume() {
    if (open_) Mix_VolumeMusic(musicMuted() ? 0 : mixerVolume(musicVolume()));
}

void SdlAudio::onPlayMusic(const std::string& name, const ClipBytes& clip) {
    if (!open_ || !clip.wav) return;  // a clip still being made starts when it lands
    Loaded& l = loaded(name, clip);
    if (!l.music) {
        // The RWops only points at the bytes and is closed by the mixer (the 1); l.source keeps
        // the bytes alive for as long as the music may read them.
        l.music = Mix_LoadMUS_RW(SDL_RWFromConstMem(l.source->data(), static_cast<int>(l.source->size())), 1);
        if (!l.music) {
            log::warning(fmt::format("Audio: music \"{}\" cannot be decoded: {}", name, Mix_GetError()));
            return;
        }
    }
    // -1 loops the music until it is stopped or replaced.
    if (Mix_PlayMusic(l.music, -1) != 0)
        log::warning(fmt::format("Audio: music \"{}\" does not start: {}", name, Mix_GetError()));
    applyMusicVolume();
}

void SdlAudio::onGeneratedClipsReady() {
    // Starts music that was requested before its bytes existed: the base says it is playing while
    // the mixer is idle. Music already running is left alone, so it does not restart.
    if (!open_ || !musicPlaying() || Mix_PlayingMusic()) return;
    if (const ClipBytes* c = clip(currentMusic())) onPlayMusic(currentMusic(), *c);
}

void SdlAudio::onStopMusic() {
    if (open_) Mix_HaltMusic();
}

// The argument is unused: applyMusicVolume() reads mute and volume back from the base, so both
// must be stored there before these hooks run.
void SdlAudio::onMusicMuted(bool) { applyMusicVolume(); }

void SdlAudio::onMusicVolume(float) { applyMusicVolume(); }

void SdlAudio::onPlayOneShot(const std::string& name, const ClipBytes& clip) {
    // A sound whose clip is still being made is skipped: waiting would stall the frame.
    if (!open_ || !clip.wav) return;
    Loaded& l = loaded(name, clip);
    if (!l.chunk) {
        l.chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(l.source->data(), static_cast<int>(l.source->size())), 1);
        if (!l.chunk) {
            log::warning(fmt::format("Audio: clip \"{}\" cannot be decoded: {}", name, Mix_GetError()));
            return;
        }
    }
    if (Mix_PlayChannel(-1, l.chunk, 0) >= 0) return;
    // Every channel busy: grow the pool rather than drop the sound.
    if (channels_ < options_.maxChannels) {
        // Doubles up to the limit: with the defaults 16, 32, then 64. New channels start at full
        // volume, so the effect volume is set again before the retry.
        channels_ = Mix_AllocateChannels(std::min(options_.maxChannels, channels_ * 2));
        Mix_Volume(-1, mixerVolume(effectVolume()));
        if (Mix_PlayChannel(-1, l.chunk, 0) >= 0) return;
    }
    log::warning(fmt::format("Audio: no free channel for \"{}\"", name));
}

void SdlAudio::onStopEffects() {
    if (open_) Mix_HaltChannel(-1);
}

void SdlAudio::onEffectVolume(float volume) {
    if (open_) Mix_Volume(-1, mixerVolume(volume));
}

}  // namespace engine
