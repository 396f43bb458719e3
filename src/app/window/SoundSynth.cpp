#include "app/window/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>

namespace cf {

namespace {

constexpr float pi = 3.14159265f;
// Every clip is scaled so its loudest sample sits here, leaving headroom for the mixer.
constexpr float peak = 0.7f;

// Deterministic noise, so every start-up makes the same sounds.
class Noise {
public:
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }

private:
    uint32_t state = 12345u;
};

struct Clip {
    int rate;
    std::vector<float> samples;

    explicit Clip(int rate, float seconds)
        : rate(rate), samples(static_cast<size_t>(seconds * static_cast<float>(rate)), 0.0f) {}

    // Adds a tone from `start` for `length` seconds whose frequency glides from `from` to `to`,
    // with a 3 ms attack and an exponential decay of time constant `decay`. harmonics adds odd
    // overtones for a brighter, square-ish voice.
    void Tone(float start, float length, float from, float to, float gain, float decay,
              float harmonics = 0.0f) {
        double phase = 0;
        const size_t first = static_cast<size_t>(start * static_cast<float>(rate));
        const size_t count = static_cast<size_t>(length * static_cast<float>(rate));
        for (size_t i = 0; i < count && first + i < samples.size(); ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(rate);
            const float frequency = from + (to - from) * (t / length);
            phase += 2.0 * pi * frequency / rate;
            const float attack = std::min(1.0f, t / 0.003f);
            const float release = std::min(1.0f, (length - t) / 0.004f);
            const float envelope = attack * release * std::exp(-t / decay);
            const float p = static_cast<float>(phase);
            const float voice =
                std::sin(p) + harmonics * (std::sin(3 * p) / 3 + std::sin(5 * p) / 5);
            samples[first + i] += gain * envelope * voice;
        }
    }

    void Burst(float start, float length, float gain, float decay, Noise& noise) {
        const size_t first = static_cast<size_t>(start * static_cast<float>(rate));
        const size_t count = static_cast<size_t>(length * static_cast<float>(rate));
        for (size_t i = 0; i < count && first + i < samples.size(); ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(rate);
            samples[first + i] += gain * std::exp(-t / decay) * noise.Next();
        }
    }

    // A soft voice for the music: a sine with its octave, swelling in and out over its whole
    // length (no attack to tire the ear), laid modulo the clip so a note near the end rings on
    // into the start and the loop has no seam.
    void Pad(float start, float length, float frequency, float gain) {
        const size_t first = static_cast<size_t>(start * static_cast<float>(rate));
        const size_t count = static_cast<size_t>(length * static_cast<float>(rate));
        for (size_t i = 0; i < count; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(rate);
            const float envelope = std::sin(pi * t / length);
            const float p = 2 * pi * frequency * t;
            samples[(first + i) % samples.size()] +=
                gain * envelope * envelope * (std::sin(p) + 0.25f * std::sin(2 * p));
        }
    }

    // A plucked note for the music's melody: quick but soft attack, long gentle decay, wrapped.
    void Pluck(float start, float length, float frequency, float gain) {
        const size_t first = static_cast<size_t>(start * static_cast<float>(rate));
        const size_t count = static_cast<size_t>(length * static_cast<float>(rate));
        for (size_t i = 0; i < count; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(rate);
            const float attack = std::min(1.0f, t / 0.02f);
            const float release = std::min(1.0f, (length - t) / 0.05f);
            const float p = 2 * pi * frequency * t;
            samples[(first + i) % samples.size()] += gain * attack * release *
                                                     std::exp(-t / (0.3f * length)) *
                                                     (std::sin(p) + 0.15f * std::sin(3 * p));
        }
    }

    std::vector<float> Normalised() {
        float loudest = 0;
        for (float s : samples)
            loudest = std::max(loudest, std::abs(s));
        if (loudest > 0)
            for (float& s : samples)
                s *= peak / loudest;
        return samples;
    }
};

const std::map<std::string, std::function<std::vector<float>(int)>>& Recipes() {
    static const std::map<std::string, std::function<std::vector<float>(int)>> recipes = {
        // A crisp tick for buttons.
        {"click",
         [](int rate) {
             Clip clip(rate, 0.04f);
             Noise noise;
             clip.Tone(0, 0.035f, 2200, 1800, 1.0f, 0.008f);
             clip.Burst(0, 0.01f, 0.3f, 0.002f, noise);
             return clip.Normalised();
         }},
        // Two rising bell notes, B5 then E6: a coin.
        {"money",
         [](int rate) {
             Clip clip(rate, 0.42f);
             clip.Tone(0, 0.09f, 987.8f, 987.8f, 0.8f, 0.05f, 0.4f);
             clip.Tone(0.075f, 0.34f, 1318.5f, 1318.5f, 1.0f, 0.12f, 0.4f);
             return clip.Normalised();
         }},
        // Two low, falling bonks: not enough money.
        {"noMoney",
         [](int rate) {
             Clip clip(rate, 0.3f);
             clip.Tone(0, 0.11f, 260, 220, 1.0f, 0.06f, 0.6f);
             clip.Tone(0.14f, 0.14f, 220, 170, 1.0f, 0.07f, 0.6f);
             return clip.Normalised();
         }},
        // A bubble bursting: a quick downward chirp over a breath of noise.
        {"pop",
         [](int rate) {
             Clip clip(rate, 0.12f);
             Noise noise;
             clip.Tone(0, 0.11f, 950, 240, 1.0f, 0.035f);
             clip.Burst(0, 0.02f, 0.35f, 0.005f, noise);
             return clip.Normalised();
         }},
        // Three falling notes, G4 E4 C4, the last held and wavering.
        {"fail",
         [](int rate) {
             Clip clip(rate, 0.95f);
             clip.Tone(0, 0.2f, 392.0f, 392.0f, 0.9f, 0.15f, 0.5f);
             clip.Tone(0.2f, 0.2f, 329.6f, 329.6f, 0.9f, 0.15f, 0.5f);
             clip.Tone(0.4f, 0.55f, 261.6f, 246.9f, 1.0f, 0.3f, 0.5f);
             return clip.Normalised();
         }},
        // A party popper: a crackle of paper bits and a rising sparkle, C6 E6 G6 C7.
        {"confetti",
         [](int rate) {
             Clip clip(rate, 0.75f);
             Noise noise;
             clip.Burst(0, 0.06f, 1.0f, 0.02f, noise);
             for (int k = 0; k < 14; ++k)
                 clip.Burst(0.05f + 0.045f * k + 0.01f * noise.Next(), 0.012f,
                            0.35f * (1.0f - k / 16.0f), 0.003f, noise);
             const float notes[] = {1046.5f, 1318.5f, 1568.0f, 2093.0f};
             for (int k = 0; k < 4; ++k)
                 clip.Tone(0.08f + 0.07f * k, 0.3f, notes[k], notes[k], 0.5f, 0.09f);
             return clip.Normalised();
         }},
        // A wooden knock: a cell placed on the body.
        {"stack",
         [](int rate) {
             Clip clip(rate, 0.09f);
             Noise noise;
             clip.Tone(0, 0.085f, 520, 480, 1.0f, 0.018f);
             clip.Tone(0, 0.05f, 1180, 1100, 0.5f, 0.01f);
             clip.Burst(0, 0.008f, 0.4f, 0.002f, noise);
             return clip.Normalised();
         }},
        // A soft thump with a muffled crunch: the player's body is hurt.
        {"hit",
         [](int rate) {
             Clip clip(rate, 0.2f);
             Noise noise;
             clip.Tone(0, 0.19f, 180, 70, 1.0f, 0.05f, 0.3f);
             clip.Burst(0, 0.05f, 0.5f, 0.012f, noise);
             return clip.Normalised();
         }},
        // A quick rising arpeggio, G5 C6 E6 G6, the last one ringing: a level gained.
        {"levelUp",
         [](int rate) {
             Clip clip(rate, 0.6f);
             const float notes[] = {784.0f, 1046.5f, 1318.5f, 1568.0f};
             for (int k = 0; k < 4; ++k)
                 clip.Tone(0.06f * k, k == 3 ? 0.4f : 0.12f, notes[k], notes[k], 0.8f,
                           k == 3 ? 0.15f : 0.06f, 0.3f);
             return clip.Normalised();
         }},
        // Two deep horn blasts a fifth apart over a drum: the boss arrives.
        {"boss",
         [](int rate) {
             Clip clip(rate, 0.95f);
             Noise noise;
             clip.Burst(0, 0.15f, 0.6f, 0.05f, noise);
             clip.Tone(0, 0.3f, 110, 98, 1.0f, 0.25f, 0.8f);
             clip.Tone(0.32f, 0.6f, 146.8f, 130.8f, 1.0f, 0.35f, 0.8f);
             clip.Burst(0.32f, 0.12f, 0.4f, 0.04f, noise);
             return clip.Normalised();
         }},
        // The music: sixteen seconds of C, A minor, F and G at 75 beats a minute, pads under a
        // pentatonic pluck that never climbs high, so it can run under a long session.
        {"music",
         [](int rate) {
             constexpr float beat = 0.8f;
             Clip clip(rate, 20 * beat);
             const float chords[4][3] = {{130.8f, 164.8f, 196.0f},
                                         {110.0f, 130.8f, 164.8f},
                                         {87.3f, 110.0f, 130.8f},
                                         {98.0f, 123.5f, 146.8f}};
             // Scale steps of C major pentatonic from C5, one per beat; 0 rests.
             const float melody[20] = {523.3f, 0,      659.3f, 587.3f, 523.3f, 440.0f, 0,
                                       523.3f, 440.0f, 392.0f, 349.2f, 0,      440.0f, 392.0f,
                                       349.2f, 392.0f, 0,      493.9f, 587.3f, 0};
             for (int bar = 0; bar < 4; ++bar) {
                 const float start = bar * 5 * beat;
                 for (float note : chords[bar])
                     clip.Pad(start, 6 * beat, note, 0.22f);
                 clip.Pad(start, 5 * beat, chords[bar][0] * 0.5f, 0.3f);
             }
             for (int k = 0; k < 20; ++k)
                 if (melody[k] > 0) clip.Pluck(k * beat, 1.6f * beat, melody[k], 0.28f);
             return clip.Normalised();
         }},
    };
    return recipes;
}

}  // namespace

const std::vector<std::string>& SoundSynth::ClipNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& recipe : Recipes())
            out.push_back(recipe.first);
        return out;
    }();
    return names;
}

std::vector<float> SoundSynth::Make(const std::string& clip, int sampleRate) {
    auto found = Recipes().find(clip);
    if (found == Recipes().end() || sampleRate <= 0) return {};
    return found->second(sampleRate);
}

}  // namespace cf
