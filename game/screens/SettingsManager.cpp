/*
 * Keeps three switches, each 1 for on and 0 for off, in step between memory, pictures and store.
 * start loads the states and draws them; a toggle flips its state, redraws the pair, saves the new
 * value and then asks for a click sound. Music is also passed on to the audio manager as a mute,
 * both at start and at a toggle. Without an audio manager the settings are still drawn and saved.
 */
#include "game/screens/SettingsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "game/screens/AudioManager.h"
#include "game/state/PlayerData.h"

SR_REGISTER(SettingsManager, engine::Component, "SettingsManager") {
    t.field("soundONBtns", &SettingsManager::soundONBtns)
        .field("soundOFFBtns", &SettingsManager::soundOFFBtns)
        .field("musicONBtns", &SettingsManager::musicONBtns)
        .field("musicOFFBtns", &SettingsManager::musicOFFBtns)
        .field("vibrationONBtns", &SettingsManager::vibrationONBtns)
        .field("vibrationOFFBtns", &SettingsManager::vibrationOFFBtns)
        .method("ToggleSound", &SettingsManager::ToggleSound)
        .method("ToggleMusic", &SettingsManager::ToggleMusic)
        .method("ToggleVibration", &SettingsManager::ToggleVibration);
}

namespace {
// Other singletons this file reaches.
void muteMusic(bool muted) {
    if (auto* audio = AudioManager::Existing()) audio->SetMusicMuted(muted);
}

void click() {
    if (auto* audio = AudioManager::Existing()) audio->Click();
}

// Entries 0 and 1 of both lists: the off pictures shown exactly when `off`.
void showPair(const SettingsManager::Pictures& on, const SettingsManager::Pictures& offPictures, bool off) {
    // Each list is checked against its own length, and null entries are skipped, so a scene may
    // have a single copy of a toggle or a picture without its counterpart.
    for (std::size_t i = 0; i < 2; ++i) {
        if (i < offPictures.size())
            if (auto* p = offPictures[i].get()) p->setActive(off);
        if (i < on.size())
            if (auto* p = on[i].get()) p->setActive(!off);
    }
}
}  // namespace

void SettingsManager::awake() {
    NewestSingleton::awake();
    // A child lives and goes with its parent, so only a root object is marked to survive scene
    // changes.
    if (!gameObject().parent()) engine::dontDestroyOnLoad(&gameObject());
}

void SettingsManager::start() {
    soundState = PlayerData::Sound();
    showPair(soundONBtns, soundOFFBtns, soundState == 0);
    musicState = PlayerData::Music();
    showPair(musicONBtns, musicOFFBtns, musicState == 0);
    muteMusic(musicState == 0);
    vibrationState = PlayerData::Vibration();
    showPair(vibrationONBtns, vibrationOFFBtns, vibrationState == 0);
}

void SettingsManager::ToggleSound() {
    const int old = soundState;
    // 1 - old swaps 1 and 0. The picture call passes old == 1 as "off": going from 1 to 0 shows
    // the off pictures and hides the on pictures.
    soundState = 1 - old;
    showPair(soundONBtns, soundOFFBtns, old == 1);
    PlayerData::SetSound(soundState);
    // Sounds only when this toggle has just turned the sound on.
    click();
}

void SettingsManager::ToggleMusic() {
    const int old = musicState;
    musicState = 1 - old;
    showPair(musicONBtns, musicOFFBtns, old == 1);
    // Muted when the new state is 0, the same test as in start, so a toggle and a restart give the
    // same result.
    muteMusic(musicState == 0);
    PlayerData::SetMusic(musicState);
    click();
}

void SettingsManager::ToggleVibration() {
    const int old = vibrationState;
    vibrationState = 1 - old;
    showPair(vibrationONBtns, vibrationOFFBtns, old == 1);
    PlayerData::SetVibration(vibrationState);
    click();
}
