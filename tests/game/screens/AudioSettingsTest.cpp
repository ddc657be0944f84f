// Sound and settings through the recording sound device: effects only while
// the sound setting is on, the music muted exactly when music is off, every
// toggle stored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/scene/AssetRegistry.h"
#include "game/screens/AudioManager.h"
#include "game/screens/SettingsManager.h"
#include "ScreensFixture.h"

namespace screens_test {
namespace {

using Action = engine::AudioEvent::Action;

class AudioSettings : public GameplayFixture {
protected:
    // Counts since the recording was last cleared, so a test that taps twice sees a running total.
    std::size_t clicks() { return recording().count(Action::PlayOneShot, "click"); }
    void openSettings() {
        tap("Main Menu/Top/Settings");
        waitReal(0.4);
        // Opening the screen plays a soft click of its own while sound is on; clearing here leaves
        // the tests with only what their toggles cause.
        recording().clearEvents();
    }
    // These paths lead to the main menu's copy of the settings. The in-game canvas has a second
    // set of toggles, which must show the same state.
    static constexpr const char* kSound = "Settings Canvas/Panel/Sound/Toggle";
    static constexpr const char* kMusic = "Settings Canvas/Panel/Music/Toggle";
    static constexpr const char* kVibration = "Settings Canvas/Panel/Vibration/Toggle";
};

// Stores no setting before entering, so the values read here are the defaults.
TEST_F(AudioSettings, AFreshInstallStartsWithEverythingOnAndTheMusicPlaying) {
    enter(1);
    auto& settings = *SettingsManager::Existing();
    EXPECT_EQ(settings.SoundState(), 1);
    EXPECT_EQ(settings.MusicState(), 1);
    EXPECT_EQ(settings.VibrationState(), 1);
    EXPECT_TRUE(engine::audio().musicPlaying());
    EXPECT_EQ(engine::audio().currentMusic(), "music");
    EXPECT_FALSE(engine::audio().musicMuted());
    EXPECT_TRUE(find("Settings Canvas/Panel/Sound/Toggle/On")->activeSelf());
    EXPECT_FALSE(find("Settings Canvas/Panel/Sound/Toggle/Off")->activeSelf());
}

TEST_F(AudioSettings, WithSoundOffNoEffectPlaysAndTurningItOnPlaysThatTogglesClick) {
    // Stored before the scene is entered, so the launch itself already runs with sound off.
    PlayerData::SetSound(0);
    enter(1);
    recording().clearEvents();
    tap("Main Menu/Top/Settings");
    EXPECT_TRUE(shown("Settings Canvas"));
    EXPECT_TRUE(recording().oneShots().empty()) << "no soft click either";
    EXPECT_TRUE(find("Settings Canvas/Panel/Sound/Toggle/Off")->activeSelf());
    EXPECT_TRUE(find("In-game Settings Canvas/Panel/Sound/Toggle/Off")->activeSelf()) << "both copies";
    tap(kSound);
    // The setting has to change before the click is requested, or the tap that turns sound on
    // would be silent. The same order makes the tap that turns it off silent, so the total stays
    // at 1 after both.
    EXPECT_EQ(clicks(), 1u);
    EXPECT_EQ(PlayerData::Sound(), 1);
    EXPECT_TRUE(find("Settings Canvas/Panel/Sound/Toggle/On")->activeSelf());
    EXPECT_TRUE(find("In-game Settings Canvas/Panel/Sound/Toggle/On")->activeSelf());
    tap(kSound);
    EXPECT_EQ(clicks(), 1u) << "turning the sound off is silent";
    EXPECT_EQ(PlayerData::Sound(), 0);
}

TEST_F(AudioSettings, TheMusicIsMutedExactlyWhileMusicIsOff) {
    enter(1);
    openSettings();
    tap(kMusic);
    EXPECT_TRUE(engine::audio().musicMuted());
    // The track stays current while muted, and the second tap only has to lift the mute.
    EXPECT_TRUE(engine::audio().musicPlaying()) << "muted, not stopped";
    EXPECT_EQ(PlayerData::Music(), 0);
    EXPECT_EQ(clicks(), 1u) << "the sound is still on";
    tap(kMusic);
    EXPECT_FALSE(engine::audio().musicMuted());
    EXPECT_EQ(PlayerData::Music(), 1);
}

TEST_F(AudioSettings, AStoredMusicOffStartsTheNextLaunchMuted) {
    PlayerData::SetMusic(0);
    enter(1);
    EXPECT_TRUE(engine::audio().musicMuted());
    // The recording is not cleared after entering, so this covers the launch as well. Checking the
    // final muted state alone would miss a short unmute.
    EXPECT_EQ(recording().count(Action::UnmuteMusic), 0u) << "never audible, not even for a frame";
}

TEST_F(AudioSettings, VibrationIsStoredAndReadByTheStickers) {
    enter(1);
    openSettings();
    tap(kVibration);
    EXPECT_EQ(PlayerData::Vibration(), 0);
    // The stored value and the live manager are checked separately, since a toggle could update
    // one and not the other.
    EXPECT_EQ(SettingsManager::Existing()->VibrationState(), 0);
    EXPECT_TRUE(find("Settings Canvas/Panel/Vibration/Toggle/Off")->activeSelf());
}

TEST_F(AudioSettings, ScreenButtonsPlayTheSoftClick) {
    enter(1);
    recording().clearEvents();
    tap("Main Menu/Top/Settings");
    // Comparing the whole list also rules out a second effect, such as the toggles' "click" on
    // top.
    EXPECT_EQ(recording().oneShots(), std::vector<std::string>{"softclick"});
}

// The effect lists and the effect channel, on a manager of its own.
class AudioClips : public ScreensFixture {
protected:
    AudioManager& makeManager() {
        auto& go = engine::GameObject::create("Audio");
        // Kept inactive while the fields are filled, so that start-up on activation finds the win
        // clips in place and the music switched off. Activating first could start it with the
        // default values.
        go.setActive(false);
        auto& audio = go.addComponent<AudioManager>();
        audio.completes = {engine::scene::clip("congrats"), engine::scene::clip("coin"), engine::scene::clip("ding")};
        audio.playMusicOnStart = false;
        go.setActive(true);
        step();
        // Tests that use this manager count from an empty recording, whatever its start-up did.
        recording().clearEvents();
        return audio;
    }
};

TEST_F(AudioClips, CongratsStartsEveryWinClipOnTheSameFrame) {
    AudioManager& audio = makeManager();
    audio.Congrats();
    const auto& events = recording().events();
    // Guards the index below. Events are recorded in order, so an equal frame on the first and the
    // last covers the middle one too.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(recording().oneShots(), (std::vector<std::string>{"congrats", "coin", "ding"}));
    EXPECT_EQ(events[0].frame, events[2].frame);
}

TEST_F(AudioClips, StopSfxCutsTheEffectsAndRestoresTheirVolume) {
    AudioManager& audio = makeManager();
    // Moved away from full volume first; otherwise the check for 1.0 would pass even if StopSFX
    // never touched it.
    engine::audio().setEffectVolume(0.3f);
    audio.StickerCorrect();
    audio.StopSFX();
    EXPECT_EQ(recording().count(Action::StopEffects), 1u);
    EXPECT_FLOAT_EQ(engine::audio().effectVolume(), 1.0f);
}

TEST_F(AudioClips, EachEffectPlaysItsOwnClip) {
    AudioManager& audio = makeManager();
    audio.Click();
    audio.SoftClick();
    audio.StickerPeel();
    audio.StickerCorrect();
    audio.Purchase();
    audio.Lose();
    audio.TimeUp();
    // The names follow the order of the calls. Purchase and TimeUp share "coin" and "ding" with
    // the win clips, so those names alone do not tell which call played them.
    EXPECT_EQ(recording().oneShots(),
              (std::vector<std::string>{"click", "softclick", "peel", "correct", "coin", "lose", "ding"}));
}

TEST_F(AudioClips, WithoutASettingsManagerTheStoredSoundSettingDecides) {
    // No settings screen is set up here, so the manager has to fall back on the stored value,
    // which is written before the manager exists.
    PlayerData::SetSound(0);
    AudioManager& audio = makeManager();
    audio.Click();
    EXPECT_TRUE(recording().oneShots().empty());
}

}  // namespace
}  // namespace screens_test
