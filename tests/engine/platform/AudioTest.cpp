/*
 * Tests sound at three levels: the samples the synthesiser makes, the event log a RecordingAudio
 * keeps, and playback through SDL_mixer. Recorder tests move a frame counter by hand and read back
 * which events were logged under which stamp. Tests that need a device check what it is playing
 * and skip when none can be opened. The background tests cover the gap in which a clip's name is
 * already known but its samples may still be on their way, to be picked up by poll().
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <chrono>
#include <set>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/ClipSynth.h"
#include "engine/platform/RecordingAudio.h"
#include "engine/platform/SdlAudio.h"

namespace engine {
namespace {

using Action = AudioEvent::Action;

TEST(ClipSynthTest, GeneratesEveryClipOfTheGameAudibleAndClickFree) {
    const auto clips = generateGameClips();
    std::vector<std::string> made;
    for (const PcmClip& c : clips) made.push_back(c.name);
    // Launches know the clips by these names before any is synthesised.
    EXPECT_EQ(made, gameClipNames());
    std::set<std::string> names;
    for (const PcmClip& c : clips) {
        SCOPED_TRACE(c.name);
        names.insert(c.name);
        ASSERT_FALSE(c.samples.empty());
        EXPECT_GT(c.seconds(), 0.02);
        EXPECT_LT(c.seconds(), 10.0);
        int peak = 0;
        // Widened to int before abs, so a sample of -32768 counts as 32768 instead of having no
        // positive 16-bit value.
        for (auto s : c.samples) peak = std::max(peak, std::abs(int(s)));
        // Integer division gives 3276, so a clip must peak at 3277 or more. The upper bound works
        // out at about 29817, which keeps headroom below full scale.
        EXPECT_GT(peak, 32767 / 10) << "too quiet";
        EXPECT_LE(peak, 32767 * 0.91) << "clipped";
        if (c.loops) {
            // The loop's seam is no bigger a step than the wave makes anyway.
            EXPECT_LT(std::abs(c.samples.back() - c.samples.front()), 1500);
        } else {
            // A one-shot starts from and ends in silence, so a large first or last sample would be
            // heard as a click. The end has the tighter limit: up to 299 passes, against 999 at
            // the start.
            EXPECT_LT(std::abs(c.samples.front()), 1000);
            EXPECT_LT(std::abs(c.samples.back()), 300);
        }
    }
    // A set ignores order and repeats; the vector comparison with gameClipNames() above is the one
    // that pins both.
    EXPECT_EQ(names, (std::set<std::string>{"click", "softclick", "peel", "correct", "congrats", "coin", "lose",
                                            "ding", "music"}));
    EXPECT_TRUE(clips::music().loops);
    // The same every run.
    EXPECT_EQ(clips::peel().samples, clips::peel().samples);
}

TEST(ClipSynthTest, WavBytesDecodeBackToTheSamples) {
    const PcmClip c = clips::correct();
    const auto wav = encodeWav(c);
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    // The 1 makes SDL close the memory stream itself, also on failure, so only buf is left to
    // free. The stream reads straight from wav, which must outlive this call.
    ASSERT_TRUE(SDL_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1, &spec, &buf, &len));
    EXPECT_EQ(spec.freq, 44100);
    EXPECT_EQ(spec.channels, 1);
    EXPECT_EQ(spec.format, AUDIO_S16LSB);
    // len counts bytes and a sample takes two. It has to match before the memcmp, which reads len
    // bytes from the samples.
    ASSERT_EQ(len, c.samples.size() * 2);
    EXPECT_EQ(0, std::memcmp(buf, c.samples.data(), len));
    SDL_FreeWAV(buf);
}

class RecordingAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        audio.addGeneratedClips();
        // The clock reads the fixture's frame each time it is asked, so a test moves time just by
        // assigning it. Frame 3 is stamped 50001 microseconds.
        audio.setClock([this] { return RecordingAudio::Stamp{frame, frame * 16667}; });
        // Cleared after the clips are added, so that a log check in a test sees only what the test
        // itself caused.
        log::clearCaptured();
    }
    RecordingAudio audio;
    std::int64_t frame = 0;
};

TEST_F(RecordingAudioTest, RecordsWhatPlayedAndWhen) {
    frame = 3;
    audio.playMusic("music");
    frame = 10;
    for (const char* c : {"congrats", "correct", "click"}) audio.playOneShot(c);
    frame = 11;
    audio.setMusicMuted(true);
    audio.stopAllEffects();

    // One music start, three one-shots, one mute and one stop make six. This is an ASSERT because
    // the lines below index up to e[5].
    ASSERT_EQ(audio.events().size(), 6u);
    const auto& e = audio.events();
    EXPECT_EQ(e[0].action, Action::PlayMusic);
    EXPECT_EQ(e[0].clip, "music");
    EXPECT_EQ(e[0].frame, 3);
    EXPECT_EQ(e[0].timeUs, 3 * 16667);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(e[i].frame, 10);  // started together
    EXPECT_EQ(audio.oneShots(), (std::vector<std::string>{"congrats", "correct", "click"}));
    EXPECT_EQ(e[4].action, Action::MuteMusic);
    EXPECT_EQ(e[5].action, Action::StopEffects);
    EXPECT_EQ(e[5].frame, 11);
    // Muted music keeps playing.
    EXPECT_TRUE(audio.musicPlaying());
    EXPECT_TRUE(audio.musicMuted());
    EXPECT_EQ(audio.currentMusic(), "music");
}

// Ten events more than the log holds push out frames 0 to 9, so the oldest one left is frame 10.
// count() looks at the kept entries, so it reports kKeptEvents and not the total played.
TEST_F(RecordingAudioTest, ALongSessionKeepsOnlyTheNewestEntries) {
    const std::size_t total = RecordingAudio::kKeptEvents + 10;
    for (std::size_t i = 0; i < total; ++i) {
        frame = std::int64_t(i);
        audio.playOneShot("click");
    }
    ASSERT_EQ(audio.events().size(), RecordingAudio::kKeptEvents);
    EXPECT_EQ(audio.events().front().frame, 10);
    EXPECT_EQ(audio.events().back().frame, std::int64_t(total - 1));
    EXPECT_EQ(audio.count(Action::PlayOneShot, "click"), RecordingAudio::kKeptEvents);
}

// A request that matches the current state logs nothing: two starts and two stops give one event
// each, and unmuting unmuted music gives none. Code that counts events can therefore read them as
// real changes.
TEST_F(RecordingAudioTest, MusicStateChangesOnlyWhenItChanges) {
    audio.playMusic("music");
    audio.playMusic("music");
    audio.setMusicMuted(false);  // already unmuted
    audio.stopMusic();
    audio.stopMusic();
    EXPECT_EQ(audio.count(Action::PlayMusic), 1u);
    EXPECT_EQ(audio.count(Action::UnmuteMusic), 0u);
    EXPECT_EQ(audio.count(Action::StopMusic), 1u);
    EXPECT_FALSE(audio.musicPlaying());

    // Going to 0.3 first makes the next call a real change even if the volume began at 1. That
    // call's 7.0 is clamped, and the event carries the clamped 1.0 rather than the number passed
    // in.
    audio.setEffectVolume(0.3f);
    audio.setEffectVolume(7.0f);
    EXPECT_EQ(audio.effectVolume(), 1.0f);
    EXPECT_EQ(audio.events().back().value, 1.0f);
}

TEST_F(RecordingAudioTest, AnUnknownClipIsAWarningAndPlaysNothing) {
    audio.playOneShot("klick");
    audio.playMusic("musik");
    // An empty handle has no name to look up; it must be ignored without an event, just like the
    // misspelt names.
    audio.playOneShot(AudioClip{});
    EXPECT_TRUE(audio.events().empty());
    EXPECT_FALSE(audio.musicPlaying());
    EXPECT_TRUE(log::contains("no clip named \"klick\"", LogLevel::Warning));
    EXPECT_TRUE(log::contains("no clip named \"musik\"", LogLevel::Warning));
}

TEST_F(RecordingAudioTest, ClipHandlesLoadTheirWavFileOnce) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("sr_audio_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto wav = encodeWav(clips::ding());
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before anything loads it.
    std::ofstream(dir / "bell.wav", std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), wav.size());
    std::ofstream(dir / "notes.wav") << "these are not samples";

    auto bell = std::make_shared<AudioClipData>(AudioClipData{"bell", (dir / "bell.wav").string()});
    audio.playOneShot(bell);
    audio.playOneShot(bell);
    EXPECT_EQ(audio.count(Action::PlayOneShot, "bell"), 2u);
    // Playing a handle registers its clip under the handle's name, here "bell", without an earlier
    // call to add it.
    EXPECT_TRUE(audio.hasClip("bell"));

    auto bad = std::make_shared<AudioClipData>(AudioClipData{"notes", (dir / "notes.wav").string()});
    audio.playOneShot(bad);
    auto missing = std::make_shared<AudioClipData>(AudioClipData{"gone", (dir / "gone.wav").string()});
    audio.playMusic(missing);
    // Still the two plays of bell: neither the file that fails to decode nor the one that does not
    // exist leaves an event, only a warning.
    EXPECT_EQ(audio.events().size(), 2u);
    EXPECT_TRUE(log::contains("is not a WAV file", LogLevel::Warning));
    EXPECT_TRUE(log::contains("cannot read", LogLevel::Warning));
    std::filesystem::remove_all(dir);
}

// The dummy driver of the test environment is a device that plays silently.
TEST(SdlAudioTest, PlaysMusicAndOverlappingEffectsOnTheDevice) {
    SdlAudio audio(SdlAudio::Options{44100, 4, 64});
    // Machines without any audio driver run silent by design; nothing to play on.
    if (audio.silent()) GTEST_SKIP() << "no audio device (not even SDL's dummy driver) could be opened";
    audio.addGeneratedClips();
    audio.playMusic("music");
    EXPECT_TRUE(audio.deviceMusicPlaying());
    audio.setMusicMuted(true);
    // Passing -1 asks for the volume without setting it. Muting turns the volume to zero and does
    // not halt the music, so unmuting resumes wherever the track has got to.
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    EXPECT_TRUE(audio.deviceMusicPlaying());
    audio.setMusicMuted(false);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);

    // Long enough to still sound when counted; more than the pool started with.
    for (int i = 0; i < 10; ++i) audio.playOneShot("music");
    // Exactly ten means that no effect was dropped or cut off to make room for a later one.
    EXPECT_EQ(audio.playingEffects(), 10);
    audio.setEffectVolume(0.5f);
    // The volume also reaches channels that are already playing: 0.5 of SDL_mixer's maximum of 128
    // is 64.
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 2);
    audio.stopAllEffects();
    EXPECT_EQ(audio.playingEffects(), 0);
    audio.stopMusic();
    EXPECT_FALSE(audio.deviceMusicPlaying());
}

TEST(SdlAudioTest, WithoutASoundDeviceRunsSilentAfterOneLogLine) {
    const char* was = std::getenv("SDL_AUDIODRIVER");
    // Copied before setenv, which may invalidate the pointer getenv returned.
    const std::string saved = was ? was : "";
    ::setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    log::clearCaptured();
    {
        SdlAudio audio;
        audio.addGeneratedClips();
        audio.playMusic("music");
        audio.setMusicMuted(true);
        audio.playOneShot("click");
        audio.stopAllEffects();
        EXPECT_TRUE(audio.silent());
        EXPECT_EQ(audio.playingEffects(), 0);
        // The state still answers as if it played.
        EXPECT_TRUE(audio.musicPlaying());
        EXPECT_TRUE(audio.musicMuted());
    }
    // Read after the scope closes, so lines logged while the player is destroyed count too. Every
    // call made on the silent player must add nothing to the single line.
    const auto lines = log::captured();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].text.find("running silent"), std::string::npos);
    if (was) ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else ::unsetenv("SDL_AUDIODRIVER");
}

TEST(SdlAudioTest, ARecorderCanWrapTheDevice) {
    auto device = std::make_unique<SdlAudio>();
    // Taken before the move, since device is empty afterwards. The recorder owns the player from
    // then on, so inner is valid only as long as audio lives.
    SdlAudio* inner = device.get();
    if (inner->silent()) GTEST_SKIP() << "no audio device (not even SDL's dummy driver) could be opened";
    RecordingAudio audio(std::move(device));
    audio.addGeneratedClips();
    audio.playMusic("music");
    audio.playOneShot("music");
    EXPECT_EQ(audio.count(Action::PlayOneShot, "music"), 1u);
    // Shows that the recorder passes the clips on to the player it wraps; the two checks below
    // show the same for playback.
    EXPECT_TRUE(inner->hasClip("click"));
    EXPECT_TRUE(inner->deviceMusicPlaying());
    EXPECT_EQ(inner->playingEffects(), 1);
}


// A recorder alone makes no sound, so launching never waits for the synthesiser.
TEST(BackgroundClipsTest, ARecorderKnowsEveryClipByNameWithoutSynthesising) {
    RecordingAudio audio;
    audio.addGeneratedClipsInBackground();
    // The clips are synthesised here only to learn which names to ask for.
    for (const auto& c : generateGameClips()) EXPECT_TRUE(audio.hasClip(c.name)) << c.name;
    audio.playMusic("music");
    audio.playOneShot("click");
    EXPECT_EQ(audio.count(Action::PlayMusic, "music"), 1u);
    EXPECT_EQ(audio.oneShots(), std::vector<std::string>{"click"});
}

TEST(BackgroundClipsTest, MusicAskedForBeforeItsClipLandsStartsWhenPolled) {
    SdlAudio audio(SdlAudio::Options{44100, 4, 64});
    if (audio.silent()) GTEST_SKIP() << "no audio device (not even SDL's dummy driver) could be opened";
    audio.addGeneratedClipsInBackground();
    audio.playMusic("music");
    audio.playOneShot("click");  // skipped or played, never waited for
    // The music counts as playing from the moment it is asked for, although the device may not
    // have started it yet.
    EXPECT_TRUE(audio.musicPlaying());
    // The synthesiser runs on its own; poll as frames would until it lands.
    for (int i = 0; i < 2000 && !audio.deviceMusicPlaying(); ++i) {
        audio.poll();
        // Checked again after poll() so that success ends the loop without another sleep. With
        // 2000 rounds of 5 ms, a clip that never lands fails the test after roughly ten seconds.
        if (!audio.deviceMusicPlaying()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(audio.deviceMusicPlaying());
    audio.playOneShot("click");
    // At least one and not exactly one, because the earlier click may have been played and still
    // be sounding.
    EXPECT_GE(audio.playingEffects(), 1);
}

}  // namespace
}  // namespace engine
