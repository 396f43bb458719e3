#pragma once

#include <map>
#include <string>
#include <vector>

namespace cf {

// Plays clips over each other: each play is a voice with its own volume; the sum goes through a
// soft limiter so a crowd of sounds saturates gently instead of clipping. Not thread-safe: the
// audio device locks around it.
class Mixer {
public:
    // Beyond this many voices the oldest is cut: 16 cover the busiest fight.
    static constexpr size_t maxVoices = 16;

    void AddClip(const std::string& name, std::vector<float> samples);
    bool HasClip(const std::string& name) const { return clips.count(name) > 0; }
    // False (and nothing plays) for an unknown clip or a volume of 0 or less.
    bool Play(const std::string& name, float volume);
    // The one repeating voice (the music), outside the count of maxVoices so a busy fight never
    // cuts it; a second Loop replaces the first. False for an unknown clip.
    bool Loop(const std::string& name, float volume);
    void StopLoop(const std::string& name);
    bool looping() const { return loop.samples != nullptr; }
    // Fills frames of interleaved output (every channel the same) and advances the voices.
    void Mix(float* out, int frames, int channels);
    size_t voices() const { return playing.size(); }

    static float Limit(float sample);

private:
    struct Voice {
        const std::vector<float>* samples;
        size_t position;
        float volume;
    };

    std::map<std::string, std::vector<float>> clips;
    std::vector<Voice> playing;
    Voice loop{nullptr, 0, 0};
};

}  // namespace cf
