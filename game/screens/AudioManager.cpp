/*
 * Effects and music take separate paths to the audio device. Each effect method picks a clip and a
 * fallback name and hands both to playEffect, the one place where the sound setting is tested.
 * Music goes through playMusic, which tests no setting; silence there comes from the device's mute
 * flag. That flag is held by the device and not by this object, so a manager that takes over finds
 * it as the last one left it.
 */
#include "game/screens/AudioManager.h"

#include "engine/core/TypeBuilder.h"
#include "engine/platform/PlatformServices.h"
#include "game/screens/SettingsManager.h"
#include "game/state/PlayerData.h"

SR_REGISTER(AudioManager, engine::Component, "AudioManager") {
    t.field("BGM", &AudioManager::BGM)
        .field("playMusicOnStart", &AudioManager::playMusicOnStart)
        .field("UIButtons", &AudioManager::UIButtons)
        .field("completes", &AudioManager::completes)
        .field("stickerPeel", &AudioManager::stickerPeel)
        .field("stickerCorrect", &AudioManager::stickerCorrect)
        .field("ding", &AudioManager::ding)
        .field("lose", &AudioManager::lose)
        .field("coin", &AudioManager::coin)
        .method("Click", &AudioManager::Click)
        .method("SoftClick", &AudioManager::SoftClick)
        .method("Congrats", &AudioManager::Congrats)
        .method("StickerPeel", &AudioManager::StickerPeel)
        .method("StickerCorrect", &AudioManager::StickerCorrect)
        .method("Purchase", &AudioManager::Purchase)
        .method("Lose", &AudioManager::Lose)
        .method("TimeUp", &AudioManager::TimeUp)
        .method("StopSFX", &AudioManager::StopSFX)
        .method("StopBGM", &AudioManager::StopBGM)
        .method("PlayBGM", &AudioManager::PlayBGM);
}

namespace {
// Other singletons this file reaches.
const SettingsManager* settingsManager() { return SettingsManager::Existing(); }

// Null when the list is too short: with one entry in UIButtons, index 1 gives null and SoftClick
// falls back to "softclick". The pointer aims into the list, so use it before the list changes.
const engine::AudioClip* entry(const std::vector<engine::AudioClip>& list, std::size_t i) {
    return i < list.size() ? &list[i] : nullptr;
}
}  // namespace

// Only a parentless object is marked to outlive its scene; under a parent, the manager's lifetime
// follows that parent.
void AudioManager::awake() {
    NewestSingleton::awake();
    if (!gameObject().parent()) engine::dontDestroyOnLoad(&gameObject());
}

void AudioManager::start() {
    // Before any settings manager has started (the loading scene), the stored
    // setting decides, so a muted player never hears the music start.
    if (!settingsManager()) SetMusicMuted(PlayerData::Music() == 0);
    // Starts even while muted, so lifting the mute later is enough to make the tune heard.
    if (playMusicOnStart) playMusic();
}

void AudioManager::playEffect(const engine::AudioClip& clip, std::string_view generatedName) {
    // The setting is read at every call; without a settings manager the stored value decides.
    const auto* settings = settingsManager();
    const int sound = settings ? settings->SoundState() : PlayerData::Sound();
    // Exactly 1 means on; 0 or any other value keeps the effect silent.
    if (sound != 1) return;
    if (clip) engine::audio().playOneShot(clip);
    else engine::audio().playOneShot(generatedName);
}

void AudioManager::playMusic() {
    // The device leaves a clip that already plays running, so a newer manager
    // taking over in the next scene does not restart the tune.
    if (BGM) engine::audio().playMusic(BGM);
    else engine::audio().playMusic("music");
}

void AudioManager::Click() {
    const auto* clip = entry(UIButtons, 0);
    playEffect(clip ? *clip : engine::AudioClip{}, "click");
}

void AudioManager::SoftClick() {
    const auto* clip = entry(UIButtons, 1);
    playEffect(clip ? *clip : engine::AudioClip{}, "softclick");
}

// An empty list still gives one generated sound. Otherwise each entry is played, and an unset one
// falls back by itself: two unset entries sound "congrats" twice.
void AudioManager::Congrats() {
    if (completes.empty()) {
        playEffect({}, "congrats");
        return;
    }
    for (const auto& clip : completes) playEffect(clip, "congrats");
}

void AudioManager::StickerPeel() { playEffect(stickerPeel, "peel"); }
void AudioManager::StickerCorrect() { playEffect(stickerCorrect, "correct"); }
void AudioManager::Purchase() { playEffect(coin, "coin"); }
void AudioManager::Lose() { playEffect(lose, "lose"); }
void AudioManager::TimeUp() { playEffect(ding, "ding"); }

void AudioManager::StopSFX() {
    engine::audio().stopAllEffects();
    engine::audio().setEffectVolume(1);
}

// Muting as well as stopping keeps a later playMusic() silent until the mute is lifted.
void AudioManager::StopBGM() {
    engine::audio().stopMusic();
    SetMusicMuted(true);
}

// Reverses both halves of StopBGM; restarting the tune alone would leave it muted.
void AudioManager::PlayBGM() {
    playMusic();
    SetMusicMuted(false);
}

bool AudioManager::MusicMuted() const { return engine::audio().musicMuted(); }

void AudioManager::SetMusicMuted(bool muted) { engine::audio().setMusicMuted(muted); }
