#pragma once
// Filled by the screens issue (music, clip lists, StopSFX...); for now the effects the rooms play.
#include <string_view>

#include "engine/core/Assets.h"
#include "game/framework/Singleton.h"

class AudioManager : public KORM::NewestSingleton<AudioManager> {
    SR_COMPONENT(AudioManager)
public:
    // Scene data; an unset clip plays the engine's generated clip of that role.
    engine::AudioClip click, softClick, stickerPeel, stickerCorrect, congrats;

    // Each plays once on the effect source, only while the sound setting is on.
    void Click();
    void SoftClick();
    void StickerPeel();
    void StickerCorrect();
    void Congrats();

    void awake() override;

private:
    void playEffect(const engine::AudioClip& clip, std::string_view generatedName);
};
