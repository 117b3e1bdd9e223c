/*
 * Synthesizes the game's sounds in code instead of loading them. Each recipe fills a mono float
 * buffer at the clip rate from sines, filtered noise and envelopes, without caring about its
 * absolute level. The last step scales that buffer to a chosen peak and converts it to 16-bit
 * samples. A requested name is first resolved to a known clip, so an unknown one still gives a
 * sound.
 */
#include "audio/AudioClips.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vantorum {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kRate = static_cast<float>(AudioClips::kSampleRate);

using Buffer = std::vector<float>;

// Rounds down to whole samples.
int samplesFor(float seconds) {
    return static_cast<int>(seconds * kRate);
}

// Deterministic noise so every start sounds the same.
class Noise {
  public:
    float next() {
        // The unsigned state wraps at 32 bits by design. The upper 24 bits are used, which a float
        // holds exactly, giving values from -1 to just under 1.
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
    }

  private:
    std::uint32_t state_ = 0x1234567u;
};

float noteHz(int midi) {
    // Note 69 is 440 Hz and twelve steps double it: 81 gives 880 Hz, 57 gives 220 Hz.
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

// A soft bell-like tone added at `start` seconds; with wrap set the tail continues at the
// beginning of the buffer (for loops).
void addPluck(Buffer& b, float start, float hz, float gain, float decay, bool wrap = false) {
    const int n = static_cast<int>(b.size());
    const int first = samplesFor(start);
    // After six decay times the tone is down to about 0.25 % of its level, so stopping there is
    // not heard.
    const int len = samplesFor(decay * 6.0f);
    for (int i = 0; i < len; ++i) {
        int at = first + i;
        if (at >= n) {
            if (!wrap) break;
            at %= n;
        }
        const float t = static_cast<float>(i) / kRate;
        // A 4 ms ramp from zero, as a sudden start would click.
        const float attack = std::min(1.0f, t / 0.004f);
        const float env = attack * std::exp(-t / decay);
        // The octave above fades faster than the base tone, which gives the bright strike and
        // plain tail of a bell.
        const float s = std::sin(kTwoPi * hz * t) +
                        0.3f * std::sin(kTwoPi * 2.0f * hz * t) * std::exp(-t / (decay * 0.4f));
        b[static_cast<std::size_t>(at)] += gain * env * s;
    }
}

// A slow swelling chord tone of `length` seconds, detuned for width.
void addPad(Buffer& b, float start, float length, float hz, float gain) {
    const int n = static_cast<int>(b.size());
    const int first = samplesFor(start);
    const float release = 1.2f;
    const int len = samplesFor(length + release);
    for (int i = 0; i < len; ++i) {
        // Pads always wrap, so the buffer must not be empty.
        const int at = (first + i) % n;
        const float t = static_cast<float>(i) / kRate;
        float env = std::min(1.0f, t / 0.9f);
        // The release starts once `length` is over and falls to about 6 % by the end of its 1.2
        // seconds.
        if (t > length) env *= std::exp(-(t - length) / (release * 0.35f));
        // The second sine runs 0.4 % sharp, so a 220 Hz note beats slowly, a little under once a
        // second.
        const float s = std::sin(kTwoPi * hz * t) + std::sin(kTwoPi * hz * 1.004f * t + 1.0f) +
                        0.25f * std::sin(kTwoPi * hz * 2.0f * t);
        b[static_cast<std::size_t>(at)] += gain * env * s * 0.5f;
    }
}

Buffer click() {
    Buffer b(static_cast<std::size_t>(samplesFor(0.06f)));
    Noise noise;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        b[i] = 0.7f * std::exp(-t / 0.012f) * std::sin(kTwoPi * 1800.0f * t) +
               0.25f * std::exp(-t / 0.002f) * noise.next();
    }
    return b;
}

Buffer move() {
    // A soft whoosh: noise through a low pass whose cut-off rises and falls.
    Buffer b(static_cast<std::size_t>(samplesFor(0.7f)));
    Noise noise;
    float lp = 0.0f, lp2 = 0.0f;
    const float len = static_cast<float>(b.size());
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float x = static_cast<float>(i) / len;
        const float env = std::sin(std::numbers::pi_v<float> * x);
        // The filter coefficient goes from 0.02 at the ends to 0.14 in the middle; a larger one
        // lets more high noise through.
        const float cutoff = 0.02f + 0.12f * env;
        lp += cutoff * (noise.next() - lp);
        // A second pass through the same filter takes off more of the hiss.
        lp2 += cutoff * (lp - lp2);
        b[i] = 1.6f * env * env * lp2;
    }
    return b;
}

Buffer success() {
    Buffer b(static_cast<std::size_t>(samplesFor(1.1f)));
    // A rising C major chord, one note every 0.09 s. The last starts at 0.27 s and is cut at the
    // buffer's end, when it has faded to about 1 %.
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        addPluck(b, 0.09f * static_cast<float>(i), noteHz(notes[i]), 0.35f, 0.18f);
    return b;
}

Buffer collect() {
    Buffer b(static_cast<std::size_t>(samplesFor(0.45f)));
    addPluck(b, 0.0f, noteHz(83), 0.4f, 0.06f);
    addPluck(b, 0.07f, noteHz(88), 0.45f, 0.09f);
    return b;
}

Buffer alarm() {
    // Two alternating tones, a softened square wave.
    Buffer b(static_cast<std::size_t>(samplesFor(1.2f)));
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Index of the 0.15 s tone this sample falls in: t = 0.4 gives 2, which is even and so 880
        // Hz.
        const int half = static_cast<int>(t / 0.15f);
        const float hz = (half % 2 == 0) ? 880.0f : 660.0f;
        // tanh flattens the sine's peaks towards a square wave but keeps the edges rounded.
        const float s = std::tanh(3.0f * std::sin(kTwoPi * hz * t));
        const float local = t - 0.15f * static_cast<float>(half);
        // Each tone fades in and out over 10 ms, which hides the jump in phase where the pitch
        // changes.
        const float env = std::min(1.0f, local / 0.01f) * std::min(1.0f, (0.15f - local) / 0.01f);
        const float fade = std::min(1.0f, (1.2f - t) / 0.1f);
        b[i] = 0.3f * s * env * fade;
    }
    return b;
}

Buffer cannon() {
    Buffer b(static_cast<std::size_t>(samplesFor(0.6f)));
    Noise noise;
    float phase = 0.0f, lp = 0.0f;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float hz = 40.0f + 110.0f * std::exp(-t / 0.05f);
        // The pitch falls from 150 towards 40 Hz, so the phase is summed sample by sample;
        // sin(kTwoPi * hz * t) would bend the pitch wrongly while hz changes.
        phase += kTwoPi * hz / kRate;
        lp += 0.2f * (noise.next() - lp);
        b[i] = 0.8f * std::exp(-t / 0.12f) * std::sin(phase) + 0.5f * std::exp(-t / 0.04f) * lp;
    }
    return b;
}

Buffer explosion() {
    Buffer b(static_cast<std::size_t>(samplesFor(1.6f)));
    Noise noise;
    float lp = 0.0f, lp2 = 0.0f, phase = 0.0f;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The noise starts bright at 0.27 and dulls towards 0.02 as the blast dies away.
        const float cutoff = 0.02f + 0.25f * std::exp(-t / 0.15f);
        lp += cutoff * (noise.next() - lp);
        lp2 += cutoff * (lp - lp2);
        // A rumble under the noise, sliding from 80 towards 30 Hz.
        phase += kTwoPi * (30.0f + 50.0f * std::exp(-t / 0.2f)) / kRate;
        const float env = std::min(1.0f, t / 0.005f) * std::exp(-t / 0.45f);
        b[i] = env * (2.2f * lp2 + 0.5f * std::sin(phase));
    }
    return b;
}

Buffer music() {
    // Four calm chords, each with a pad, a bass note and an eight-step arpeggio; every tail
    // wraps round so the loop has no seam.
    constexpr float kChord = 2.4f;
    constexpr int kSteps = 8;
    Buffer b(static_cast<std::size_t>(samplesFor(kChord * 4.0f)));
    const int chords[4][4] = {
        {57, 60, 64, 67},  // A minor 7
        {53, 57, 60, 64},  // F major 7
        {48, 55, 59, 64},  // C major 7
        {55, 59, 62, 64},  // G 6
    };
    // Indices into the chord's four notes, going up, down and up again.
    const int pattern[kSteps] = {0, 1, 2, 3, 2, 1, 2, 3};
    for (int c = 0; c < 4; ++c) {
        const float start = kChord * static_cast<float>(c);
        for (int v = 0; v < 4; ++v) addPad(b, start, kChord, noteHz(chords[c][v]), 0.05f);
        // The chord's first note an octave lower serves as the bass.
        addPad(b, start, kChord, noteHz(chords[c][0] - 12), 0.08f);
        for (int s = 0; s < kSteps; ++s) {
            // Steps are 2.4 / 8 = 0.3 s apart.
            const float at = start + kChord * static_cast<float>(s) / kSteps;
            addPluck(b, at, noteHz(chords[c][pattern[s]] + 12), s == 0 ? 0.11f : 0.08f, 0.35f,
                     true);
        }
    }
    // A circular echo keeps the loop seamless.
    const Buffer dry = b;
    // The echo comes three steps, 0.9 s, later. It reads the dry copy so that it does not echo
    // itself, and b.size() is added before the subtraction because the unsigned index would
    // otherwise wrap below zero: sample 0 takes its echo from 0.9 s before the end.
    const std::size_t delay = static_cast<std::size_t>(samplesFor(kChord * 3.0f / kSteps));
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] += 0.3f * dry[(i + b.size() - delay) % b.size()];
    return b;
}

std::vector<std::int16_t> toPcm(const Buffer& b, float peakTarget) {
    // Starting just above zero keeps a silent buffer from dividing by zero below.
    float peak = 1e-6f;
    for (float s : b) peak = std::max(peak, std::abs(s));
    const float scale = peakTarget / peak;
    std::vector<std::int16_t> out(b.size());
    for (std::size_t i = 0; i < b.size(); ++i) {
        // Guards the 16-bit range against rounding in the scale. With a target of 0.5 the loudest
        // sample ends near 16384.
        const float s = std::clamp(b[i] * scale, -1.0f, 1.0f);
        out[i] = static_cast<std::int16_t>(std::lround(s * 32767.0f));
    }
    return out;
}

}  // namespace

const std::vector<std::string>& AudioClips::names() {
    static const std::vector<std::string> kNames = {"click", "move",   "success",   "collect",
                                                    "alarm", "cannon", "explosion", "music"};
    return kNames;
}

// The view returned points to a literal or to the static names, not to the argument, so it stays
// valid after the caller's string is gone.
std::string_view AudioClips::resolve(std::string_view clip) {
    if (clip == "whoosh") return "move";  // the camera's glide
    for (const auto& n : names())
        if (n == clip) return n;
    return "click";
}

// Synthesizes anew on each call, and the noise restarts from the same seed, so a clip comes out
// the same each time.
std::vector<std::int16_t> AudioClips::make(std::string_view clip) {
    const std::string_view n = resolve(clip);
    if (n == "move") return toPcm(move(), 0.5f);
    if (n == "success") return toPcm(success(), 0.6f);
    if (n == "collect") return toPcm(collect(), 0.6f);
    if (n == "alarm") return toPcm(alarm(), 0.5f);
    if (n == "cannon") return toPcm(cannon(), 0.8f);
    if (n == "explosion") return toPcm(explosion(), 0.85f);
    if (n == "music") return toPcm(music(), 0.55f);
    // Only "click" is left here, as resolve() turns unknown names into it.
    return toPcm(click(), 0.5f);
}

}  // namespace vantorum
