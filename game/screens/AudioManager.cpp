#include "game/screens/AudioManager.h"

#include "engine/core/TypeBuilder.h"
#include "engine/platform/PlatformServices.h"
#include "game/screens/SettingsManager.h"
#include "game/state/PlayerData.h"

SR_REGISTER(AudioManager, engine::Component, "AudioManager") {
    t.field("click", &AudioManager::click)
        .field("softClick", &AudioManager::softClick)
        .field("stickerPeel", &AudioManager::stickerPeel)
        .field("stickerCorrect", &AudioManager::stickerCorrect)
        .field("congrats", &AudioManager::congrats)
        .method("Click", &AudioManager::Click)
        .method("SoftClick", &AudioManager::SoftClick);
}

void AudioManager::awake() {
    NewestSingleton::awake();
    if (!gameObject().parent()) engine::dontDestroyOnLoad(&gameObject());
}

void AudioManager::playEffect(const engine::AudioClip& clip, std::string_view generatedName) {
    // The setting is read at every call; without a settings manager the stored value decides.
    const auto* settings = SettingsManager::Existing();
    const int sound = settings ? settings->SoundState() : PlayerData::Sound();
    if (sound != 1) return;
    if (clip)
        engine::audio().playOneShot(clip);
    else
        engine::audio().playOneShot(generatedName);
}

void AudioManager::Click() { playEffect(click, "click"); }
void AudioManager::SoftClick() { playEffect(softClick, "softclick"); }
void AudioManager::StickerPeel() { playEffect(stickerPeel, "peel"); }
void AudioManager::StickerCorrect() { playEffect(stickerCorrect, "correct"); }
void AudioManager::Congrats() { playEffect(congrats, "congrats"); }
