#pragma once
// The game's sound: one looping music channel and one effect channel on
// which clips play once, overlapping. Effects sound only while the sound
// setting is on (read at every call); the music is muted exactly when the
// music setting is off. Lives across scene changes; the newest wins.
//
// Every clip is scene data; an unset clip plays the device's generated clip
// of that role ("click", "softclick", "congrats", "peel", "correct", "ding",
// "lose", "coin", "music").
#include <string_view>
#include <vector>

#include "engine/core/Assets.h"
#include "game/framework/Singleton.h"

class AudioManager : public KORM::NewestSingleton<AudioManager> {
    SR_COMPONENT(AudioManager)
public:
    // Music: the clip the music channel plays, looping, from the start.
    engine::AudioClip BGM;
    bool playMusicOnStart = true;
    // Effects.
    std::vector<engine::AudioClip> UIButtons;  // 0 the click, 1 the soft click
    std::vector<engine::AudioClip> completes;  // played together on a win
    engine::AudioClip stickerPeel, stickerCorrect, ding, lose, coin;

    void Click();
    void SoftClick();
    void Congrats();
    void StickerPeel();
    void StickerCorrect();
    void Purchase();
    void Lose();
    void TimeUp();
    // Cuts every effect still playing and puts the effect volume back to 1.
    void StopSFX();
    void StopBGM();
    void PlayBGM();

    // The music channel's mute, as the settings set it.
    bool MusicMuted() const;
    void SetMusicMuted(bool muted);

    void awake() override;
    void start() override;

private:
    void playEffect(const engine::AudioClip& clip, std::string_view generatedName);
    void playMusic();
};
