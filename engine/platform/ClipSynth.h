#pragma once
// The game's sounds, synthesised at start-up instead of shipped as files:
// short tones and filtered noise with envelopes, and a gentle music loop.
// Deterministic (the noise is seeded), so every run sounds the same.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct PcmClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<std::int16_t> samples;  // mono
    bool loops = false;                 // made to repeat without a seam
    double seconds() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0.0; }
};

// A RIFF/WAVE file (16-bit PCM, mono) of the clip, for SDL to load from memory.
std::vector<std::uint8_t> encodeWav(const PcmClip& clip);

namespace clips {
PcmClip click();      // "click": a short bright tick
PcmClip softClick();  // "softclick": a rounder, quieter tick
PcmClip peel();       // "peel": a sticker lifting off its sheet
PcmClip correct();    // "correct": a two-note chime
PcmClip congrats();   // "congrats": a rising arpeggio with a final chord
PcmClip coin();       // "coin": purchase and unlock
PcmClip lose();       // "lose": a falling phrase
PcmClip ding();       // "ding": a bell
PcmClip music();      // "music": the background loop
}  // namespace clips

// All of the above, in that order.
std::vector<PcmClip> generateGameClips();
// Their names, in the same order, known without synthesising anything.
const std::vector<std::string>& gameClipNames();

}  // namespace engine
