#pragma once
// The three on/off settings (sound effects, music, vibration): read from the
// store once at start, shown as an on and an off picture in both settings
// panels, applied to the music and stored at every toggle. Lives across
// scene changes; the newest wins.
#include <vector>

#include "engine/core/Object.h"
#include "game/framework/Singleton.h"

namespace engine {
class GameObject;
}

class SettingsManager : public KORM::NewestSingleton<SettingsManager> {
    SR_COMPONENT(SettingsManager)
public:
    using Pictures = std::vector<engine::Ref<engine::GameObject>>;
    // Entries 0 and 1: one pair per copy of the toggle.
    Pictures soundONBtns, soundOFFBtns, musicONBtns, musicOFFBtns, vibrationONBtns, vibrationOFFBtns;

    int SoundState() const { return soundState; }
    void SetSoundState(int v) { soundState = v; }
    int MusicState() const { return musicState; }
    void SetMusicState(int v) { musicState = v; }
    int VibrationState() const { return vibrationState; }
    void SetVibrationState(int v) { vibrationState = v; }

    // Handlers of the toggle controls.
    void ToggleSound();
    void ToggleMusic();
    void ToggleVibration();

    void awake() override;
    void start() override;

private:
    int soundState = 1;
    int musicState = 1;
    int vibrationState = 1;
};
