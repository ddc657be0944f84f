/*
 * Builds each clip by mixing decaying tones and filtered noise into a float Buffer, which finish()
 * turns into 16-bit samples. The clip functions differ only in the notes and curves they add, and
 * generateGameClips() runs them all. They share no mutable state, so they can run on a worker
 * thread. encodeWav() wraps the samples in a WAV header for loading from memory.
 */
#include "engine/platform/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace engine {
namespace {

constexpr int kRate = 44100;
constexpr double kTwoPi = 2 * std::numbers::pi;

enum class Wave { Sine, Soft, Triangle, Bell };

// Phase is in radians and starts at 0 for each note. Soft and Bell add partials to the sine, so
// they can swing past 1 and a note's amp is not its exact peak.
double wave(Wave w, double phase) {
    switch (w) {
        case Wave::Sine: return std::sin(phase);
        case Wave::Soft: return std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.1 * std::sin(3 * phase);
        case Wave::Triangle: {
            const double x = std::fmod(phase / kTwoPi, 1.0);
            // x is the position within the cycle: 0 gives 1, 0.25 gives 0 and 0.5 gives -1. The
            // wave starts at its top, so the attack ramp is what keeps the note from starting with
            // a jump.
            return 4 * std::abs(x - 0.5) - 1;
        }
        case Wave::Bell: return std::sin(phase) + 0.4 * std::sin(2.76 * phase) + 0.2 * std::sin(5.4 * phase);
    }
    return 0;
}

// Times are in seconds and freq in hertz. Designated initialisers must follow the order of these
// fields. The default decay is so long that the level practically holds until the release.
struct Note {
    double start, duration, freq, amp;
    double attack = 0.003;
    double decay = 1e9;    // exponential time constant in seconds
    Wave shape = Wave::Soft;
    double release = 0.01; // linear fade at the end, against clicks
};

class Buffer {
public:
    // With wraps set, add() folds notes that pass the end back to the start; otherwise they are
    // cut there. noise() stops at the end in both cases.
    Buffer(double seconds, bool wraps = false) : s_(static_cast<std::size_t>(seconds * kRate)), wraps_(wraps) {}

    void add(const Note& n) {
        const auto first = static_cast<std::size_t>(n.start * kRate);
        const auto count = static_cast<std::size_t>(n.duration * kRate);
        for (std::size_t i = 0; i < count; ++i) {
            std::size_t at = first + i;
            if (at >= s_.size()) {
                if (!wraps_) break;
                at %= s_.size();  // the tail of a looping clip sounds at its start
            }
            const double t = double(i) / kRate;
            // A linear rise, then an exponential fall counted from the end of the attack. With
            // attack 0.0008 and decay 0.008 the level is down to about 37% at 0.0088 s. An attack
            // of 0 never reaches the division, since t < 0 is false.
            double env = t < n.attack ? t / n.attack : std::exp(-(t - n.attack) / n.decay);
            const double left = n.duration - t;
            if (left < n.release) env *= left / n.release;
            s_[at] += static_cast<float>(n.amp * env * wave(n.shape, kTwoPi * n.freq * t));
        }
    }

    // Noise through a band (two one-pole low-passes), its cut-offs and level
    // following the caller's curves over the note's life (0..1).
    template <class Low, class High, class Level>
    void noise(double start, double duration, Low low, High high, Level level, std::uint32_t seed) {
        const auto first = static_cast<std::size_t>(start * kRate);
        const auto count = static_cast<std::size_t>(duration * kRate);
        double lpLow = 0, lpHigh = 0;
        for (std::size_t i = 0; i < count && first + i < s_.size(); ++i) {
            // The unsigned product wraps modulo 2^32 by design, so a seed repeats the same noise.
            // The low 8 bits are dropped because they are the least random in such a generator;
            // the other 24 map to -1 up to just under 1.
            seed = seed * 1664525u + 1013904223u;
            const double white = (seed >> 8) / double(1 << 24) * 2 - 1;
            const double p = double(i) / count;
            // Turns a cut-off in hertz into a one-pole filter coefficient: 2000 Hz gives about
            // 0.25 and 9000 Hz about 0.72. Subtracting the lower filter's output from the higher
            // one's leaves the band between, so low(p) should stay below high(p).
            const double aLow = 1 - std::exp(-kTwoPi * low(p) / kRate);
            const double aHigh = 1 - std::exp(-kTwoPi * high(p) / kRate);
            lpLow += aLow * (white - lpLow);
            lpHigh += aHigh * (white - lpHigh);
            const double fadeIn = std::min(1.0, i / (0.001 * kRate));
            s_[first + i] += static_cast<float>((lpHigh - lpLow) * level(p) * fadeIn);
        }
    }

    // Scales down only when the mix peaks above 0.9, so quieter clips keep their level relative to
    // each other. A peak of 1.2 gives a gain of 0.75. The loops flag only marks the clip; the
    // seamless wrap comes from the Buffer's own wraps argument.
    PcmClip finish(std::string name, bool loops = false) const {
        float peak = 0;
        for (float v : s_) peak = std::max(peak, std::abs(v));
        const float gain = peak > 0.9f ? 0.9f / peak : 1.0f;
        PcmClip c;
        c.name = std::move(name);
        c.sampleRate = kRate;
        c.loops = loops;
        c.samples.reserve(s_.size());
        for (float v : s_) c.samples.push_back(static_cast<std::int16_t>(std::lround(std::clamp(v * gain, -1.0f, 1.0f) * 32767)));
        return c;
    }

private:
    std::vector<float> s_;
    bool wraps_;
};

// Equal temperament from A4 = 440 Hz; n semitones from A4.
double pitch(int n) { return 440.0 * std::pow(2.0, n / 12.0); }
constexpr int C4 = -9, E4 = -5, F4 = -4, G4 = -2, A4 = 0, B4 = 2, C5 = 3, E5 = 7, G5 = 10, B5 = 14, C6 = 15,
              E6 = 19, A6 = 24;

// Writes the low byte first whatever the host's byte order: 44100 in 4 bytes becomes 44 AC 00 00
// in hex.
void putLE(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xff));
}

}  // namespace

std::vector<std::uint8_t> encodeWav(const PcmClip& clip) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes. For 1764
    // samples, dataBytes is 3528, this field 3564 and the whole file 3572 bytes.
    putLE(out, 36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    putLE(out, 16, 4);
    putLE(out, 1, 2);                                   // PCM
    putLE(out, 1, 2);                                   // mono
    putLE(out, static_cast<std::uint32_t>(clip.sampleRate), 4);
    putLE(out, static_cast<std::uint32_t>(clip.sampleRate * 2), 4);  // bytes per second
    putLE(out, 2, 2);                                   // block align
    putLE(out, 16, 2);                                  // bits
    tag("data");
    putLE(out, dataBytes, 4);
    for (std::int16_t s : clip.samples) putLE(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

namespace clips {

PcmClip click() {
    Buffer b(0.04);
    b.add({.start = 0, .duration = 0.035, .freq = 2200, .amp = 0.5, .attack = 0.0008, .decay = 0.008, .shape = Wave::Sine});
    b.noise(0, 0.006, [](double) { return 2000.0; }, [](double) { return 9000.0; }, [](double p) { return 1.2 * (1 - p); }, 7);
    return b.finish("click");
}

PcmClip softClick() {
    Buffer b(0.07);
    b.add({.start = 0, .duration = 0.065, .freq = 880, .amp = 0.45, .attack = 0.002, .decay = 0.016, .shape = Wave::Soft});
    return b.finish("softclick");
}

PcmClip peel() {
    Buffer b(0.3);
    // Adhesive letting go: a band of noise sweeping up, crackling, then a snap.
    b.noise(
        0, 0.28, [](double p) { return 500 + 1500 * p; }, [](double p) { return 1800 + 5000 * p; },
        [](double p) {
            // p * 0.28 turns the note's progress back into seconds, making 55 and 23 frequencies
            // in hertz. The factor moves between 0.3 and 1. If the noise duration changes, this
            // 0.28 has to change with it.
            const double crackle = 0.65 + 0.35 * std::sin(kTwoPi * 55 * p * 0.28) * std::sin(kTwoPi * 23 * p * 0.28);
            // Swells from 0.3 to 1 at p = 0.85, then falls in a straight line to 0; both branches
            // meet at 1, so there is no step.
            const double shape = p < 0.85 ? 0.3 + 0.7 * p / 0.85 : (1 - p) / 0.15;
            return 2.2 * shape * crackle;
        },
        42);
    return b.finish("peel");
}

PcmClip correct() {
    Buffer b(0.6);
    b.add({.start = 0, .duration = 0.35, .freq = pitch(E6), .amp = 0.35, .decay = 0.15});
    b.add({.start = 0.09, .duration = 0.5, .freq = pitch(A6), .amp = 0.35, .decay = 0.2});
    return b.finish("correct");
}

PcmClip congrats() {
    Buffer b(1.4);
    const int run[] = {C5, E5, G5, C6};
    for (int i = 0; i < 4; ++i) b.add({.start = 0.12 * i, .duration = 0.3, .freq = pitch(run[i]), .amp = 0.3, .decay = 0.12});
    // The four notes sound again together as the chord, entering while the last run note (0.36 to
    // 0.66 s) still rings and ending at 1.38 s, inside the buffer.
    for (int n : run) b.add({.start = 0.5, .duration = 0.88, .freq = pitch(n), .amp = 0.16, .attack = 0.01, .decay = 0.35});
    return b.finish("congrats");
}

PcmClip coin() {
    Buffer b(0.45);
    b.add({.start = 0, .duration = 0.08, .freq = pitch(B5), .amp = 0.3, .decay = 0.05, .shape = Wave::Triangle});
    b.add({.start = 0.07, .duration = 0.36, .freq = pitch(E6), .amp = 0.3, .decay = 0.12, .shape = Wave::Triangle});
    return b.finish("coin");
}

PcmClip lose() {
    Buffer b(1.1);
    const int run[] = {G4, E4, C4};
    for (int i = 0; i < 3; ++i)
        b.add({.start = 0.22 * i, .duration = i == 2 ? 0.6 : 0.3, .freq = pitch(run[i]), .amp = 0.35, .attack = 0.01,
               .decay = 0.25, .shape = Wave::Triangle, .release = 0.05});
    return b.finish("lose");
}

PcmClip ding() {
    Buffer b(1.2);
    b.add({.start = 0, .duration = 1.2, .freq = pitch(C6), .amp = 0.3, .attack = 0.002, .decay = 0.4, .shape = Wave::Bell, .release = 0.1});
    return b.finish("ding");
}

PcmClip music() {
    // Four chords of two seconds at 120 bpm: a soft pad, a low root and an
    // arpeggio of eighth notes. Notes ringing past the end wrap to the start,
    // so the loop has no seam.
    constexpr double kChord = 2.0, kLength = 4 * kChord;
    Buffer b(kLength, true);
    const int chords[4][3] = {{C4, E4, G4}, {A4 - 12, C4, E4}, {F4 - 12, A4 - 12, C4}, {G4 - 12, B4 - 12, C4 + 2}};
    for (int c = 0; c < 4; ++c) {
        const double t0 = c * kChord;
        // Each pad note outlasts its chord by 0.4 s, so its release overlaps the attack of the
        // next. The last chord starts at 6 s and ends at 8.4 s, so its final 0.4 s is mixed into
        // the start of the 8 s loop.
        for (int n : chords[c])
            b.add({.start = t0, .duration = kChord + 0.4, .freq = pitch(n), .amp = 0.07, .attack = 0.35, .decay = 3.0,
                   .shape = Wave::Triangle, .release = 0.5});
        b.add({.start = t0, .duration = kChord, .freq = pitch(chords[c][0] - 12), .amp = 0.12, .attack = 0.02,
               .decay = 0.9, .shape = Wave::Sine, .release = 0.2});
        const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int k = 0; k < 8; ++k)
            b.add({.start = t0 + 0.25 * k, .duration = 0.45, .freq = pitch(chords[c][pattern[k]] + 12), .amp = 0.07,
                   .attack = 0.004, .decay = 0.12, .shape = Wave::Soft, .release = 0.05});
    }
    return b.finish("music", true);
}

}  // namespace clips

std::vector<PcmClip> generateGameClips() {
    return {clips::click(), clips::softClick(), clips::peel(),  clips::correct(), clips::congrats(),
            clips::coin(),  clips::lose(),      clips::ding(), clips::music()};
}

// These must match the names passed to finish() in the clip functions. AudioBackend enters them as
// placeholders and fills them by name, so a name with no generated clip would stay without sound.
const std::vector<std::string>& gameClipNames() {
    static const std::vector<std::string> names = {"click", "softclick", "peel", "correct", "congrats",
                                                   "coin",  "lose",      "ding", "music"};
    return names;
}

}  // namespace engine
