/*
 * Keeps the table of named clips and the music, mute and volume state, and passes a call on to the
 * back end's hooks once its clip is known. Clips enter through adopt(), whether encoded from PCM,
 * read from a WAV file or synthesised on a worker thread. Generated names can be entered first
 * with a null wav, which poll() replaces when the shared future is ready. A known name therefore
 * does not mean its bytes are there, and the play hooks can be handed a null wav.
 */
#include "engine/platform/AudioBackend.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace engine {

void AudioBackend::adopt(const std::string& name, const ClipBytes& clip) {
    clips_[name] = clip;
    onClipAdded(name, clip);
}

void AudioBackend::addClip(const PcmClip& pcm) {
    adopt(pcm.name, ClipBytes{std::make_shared<const std::vector<std::uint8_t>>(encodeWav(pcm))});
}

namespace {

using GeneratedClips = std::vector<std::pair<std::string, std::shared_ptr<const std::vector<std::uint8_t>>>>;

// Runs on the worker thread, so it touches no AudioBackend; the clips are adopted by whichever
// thread calls poll() or addGeneratedClips().
GeneratedClips synthesise() {
    GeneratedClips v;
    for (const PcmClip& c : generateGameClips())
        v.emplace_back(c.name, std::make_shared<const std::vector<std::uint8_t>>(encodeWav(c)));
    return v;
}

// Synthesised once per process on a worker thread; every device shares the bytes.
const std::shared_future<GeneratedClips>& generatedClips() {
    // The first call starts the worker and later calls get the same future. As it comes from
    // std::async, destroying it at process exit waits for a synthesis still running.
    static const std::shared_future<GeneratedClips> clips = std::async(std::launch::async, synthesise).share();
    return clips;
}

}  // namespace

// Blocks in get() until the worker is done. Unlike poll(), it replaces clips already stored under
// the generated names.
void AudioBackend::addGeneratedClips() {
    for (const auto& [name, bytes] : generatedClips().get()) adopt(name, ClipBytes{bytes});
    generatedPending_ = false;
}

void AudioBackend::addGeneratedClipsInBackground() {
    if (!wantsClipBytes()) {
        // Nothing will ever sound: the names are all that is needed.
        for (const std::string& name : gameClipNames()) adopt(name, ClipBytes{});
        return;
    }
    const auto& clips = generatedClips();
    if (clips.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        addGeneratedClips();
        return;
    }
    for (const std::string& name : gameClipNames())
        if (!hasClip(name)) adopt(name, ClipBytes{});
    generatedPending_ = true;
}

void AudioBackend::poll() {
    if (!generatedPending_) return;
    const auto& clips = generatedClips();
    if (clips.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    // Cleared before the hooks run, so a poll() made from inside one returns at once.
    generatedPending_ = false;
    for (const auto& [name, bytes] : clips.get()) {
        // A clip added under the same name meanwhile stays.
        auto it = clips_.find(name);
        if (it == clips_.end() || !it->second.wav) adopt(name, ClipBytes{bytes});
    }
    onGeneratedClipsReady();
}

bool AudioBackend::loadClip(const std::string& name, const std::filesystem::path& wav) {
    std::ifstream in(wav, std::ios::binary);
    if (!in) {
        log::warning(fmt::format("Audio clip \"{}\": cannot read {}", name, wav.string()));
        return false;
    }
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(std::istreambuf_iterator<char>(in),
                                                             std::istreambuf_iterator<char>());
    // Decoding once here keeps a broken file from failing later, mid-game.
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    // The argument 1 makes SDL close the memory stream, on failure too. The decoded copy is only a
    // test and is freed; the undecoded file bytes are what gets stored.
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1, &spec, &buf, &len)) {
        log::warning(fmt::format("Audio clip \"{}\": {} is not a WAV file: {}", name, wav.string(), SDL_GetError()));
        return false;
    }
    SDL_FreeWAV(buf);
    adopt(name, ClipBytes{std::move(bytes)});
    return true;
}

bool AudioBackend::hasClip(std::string_view name) const { return clips_.find(name) != clips_.end(); }

const AudioBackend::ClipBytes* AudioBackend::clip(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
}

const AudioBackend::ClipBytes* AudioBackend::known(std::string_view name, const char* use) const {
    const ClipBytes* c = clip(name);
    if (!c) log::warning(fmt::format("Audio: no clip named \"{}\" to {}", name, use));
    return c;
}

// A name already in the table wins over the path, so the file is not read again. When loading
// fails the name is still returned, and known() then warns and nothing plays.
std::string AudioBackend::resolve(const AudioClip& clip) {
    if (!clip) return {};
    if (!clip->path.empty() && !hasClip(clip->name)) loadClip(clip->name, clip->path);
    return clip->name;
}

// An unknown name leaves the current music running. A placeholder with a null wav does become the
// current music, so currentMusic() names what to start once the bytes land.
void AudioBackend::playMusic(std::string_view name) {
    const ClipBytes* c = known(name, "play as music");
    if (!c || music_ == name) return;
    music_ = std::string(name);
    onPlayMusic(music_, *c);
}

void AudioBackend::playMusic(const AudioClip& clip) {
    if (!clip) {
        log::warning("Audio: play music without a clip");
        return;
    }
    playMusic(resolve(clip));
}

void AudioBackend::stopMusic() {
    if (music_.empty()) return;
    music_.clear();
    onStopMusic();
}

void AudioBackend::setMusicMuted(bool muted) {
    if (muted == musicMuted_) return;
    musicMuted_ = muted;
    onMusicMuted(muted);
}

// Out-of-range values are clamped, 1.7 to 1.0 for example, and the hook gets the stored value.
void AudioBackend::setMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    onMusicVolume(musicVolume_);
}

void AudioBackend::playOneShot(std::string_view name) {
    if (const ClipBytes* c = known(name, "play")) onPlayOneShot(std::string(name), *c);
}

void AudioBackend::playOneShot(const AudioClip& clip) {
    if (!clip) {
        log::warning("Audio: play an effect without a clip");
        return;
    }
    playOneShot(resolve(clip));
}

void AudioBackend::stopAllEffects() { onStopEffects(); }

void AudioBackend::setEffectVolume(float volume) {
    effectVolume_ = std::clamp(volume, 0.0f, 1.0f);
    onEffectVolume(effectVolume_);
}

}  // namespace engine
