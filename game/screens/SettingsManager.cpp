#include "game/screens/SettingsManager.h"

#include "engine/core/TypeBuilder.h"
#include "game/state/PlayerData.h"

SR_REGISTER(SettingsManager, engine::Component, "SettingsManager") {}

void SettingsManager::awake() {
    NewestSingleton::awake();
    if (!gameObject().parent()) engine::dontDestroyOnLoad(&gameObject());
}

void SettingsManager::start() {
    soundState = PlayerData::Sound();
    musicState = PlayerData::Music();
    vibrationState = PlayerData::Vibration();
}
