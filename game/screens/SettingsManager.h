#pragma once
// Filled by the screens issue (toggles and their on/off pictures); for now the three stored states.
#include "game/framework/Singleton.h"

class SettingsManager : public KORM::NewestSingleton<SettingsManager> {
    SR_COMPONENT(SettingsManager)
public:
    int SoundState() const { return soundState; }
    void SetSoundState(int v) { soundState = v; }
    int MusicState() const { return musicState; }
    void SetMusicState(int v) { musicState = v; }
    int VibrationState() const { return vibrationState; }
    void SetVibrationState(int v) { vibrationState = v; }

    void awake() override;
    void start() override;

private:
    int soundState = 1;
    int musicState = 1;
    int vibrationState = 1;
};
