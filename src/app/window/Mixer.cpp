/*
 * Sums the playing voices and the loop into one mono signal, limits it and copies it to every
 * output channel. A voice holds a pointer to its clip plus a read position. The pointers last
 * because std::map never moves its elements when others are added, so only replacing a clip's
 * samples has to stop its voices.
 */
#include "app/window/Mixer.h"

#include <algorithm>
#include <cmath>

namespace cf {

namespace {

// Below the knee samples pass unchanged; above it they bend towards 1 and never exceed it.
constexpr float knee = 0.8f;

}  // namespace

void Mixer::AddClip(const std::string& name, std::vector<float> samples) {
    // Voices point into the clip: replacing one that is playing would leave them dangling.
    auto found = clips.find(name);
    if (found != clips.end()) {
        playing.erase(std::remove_if(playing.begin(), playing.end(),
                                     [&](const Voice& v) { return v.samples == &found->second; }),
                      playing.end());
        // The old position could lie past the end of a shorter clip, and Mix reads the loop before
        // it checks the position.
        if (loop.samples == &found->second) loop = {nullptr, 0, 0};
    }
    clips[name] = std::move(samples);
}

bool Mixer::Play(const std::string& name, float volume) {
    auto found = clips.find(name);
    if (found == clips.end() || volume <= 0.0f || found->second.empty()) return false;
    // New voices go to the back and removals keep the order, so the front is the oldest.
    if (playing.size() >= maxVoices) playing.erase(playing.begin());
    playing.push_back({&found->second, 0, std::min(volume, 1.0f)});
    return true;
}

bool Mixer::Loop(const std::string& name, float volume) {
    auto found = clips.find(name);
    if (found == clips.end() || found->second.empty()) return false;
    const float level = std::clamp(volume, 0.0f, 1.0f);
    // Asking again for the clip already looping changes only its volume; the music does not
    // restart.
    if (loop.samples == &found->second)
        loop.volume = level;
    else
        loop = {&found->second, 0, level};
    return true;
}

void Mixer::StopLoop(const std::string& name) {
    auto found = clips.find(name);
    if (found != clips.end() && loop.samples == &found->second) loop = {nullptr, 0, 0};
}

float Mixer::Limit(float sample) {
    const float magnitude = std::abs(sample);
    if (magnitude <= knee) return sample;
    // A sum of 1.0 gives 0.8 + 0.2 * tanh(1), about 0.95. The curve leaves the knee with slope 1,
    // so there is no kink.
    const float bent = knee + (1.0f - knee) * std::tanh((magnitude - knee) / (1.0f - knee));
    return std::copysign(bent, sample);
}

void Mixer::Mix(float* out, int frames, int channels) {
    for (int i = 0; i < frames; ++i) {
        float sum = 0;
        for (Voice& voice : playing)
            if (voice.position < voice.samples->size())
                sum += (*voice.samples)[voice.position++] * voice.volume;
        if (loop.samples) {
            sum += (*loop.samples)[loop.position] * loop.volume;
            if (++loop.position >= loop.samples->size()) loop.position = 0;
        }
        const float sample = Limit(sum);
        for (int c = 0; c < channels; ++c)
            out[i * channels + c] = sample;
    }
    playing.erase(std::remove_if(playing.begin(), playing.end(),
                                 [](const Voice& v) { return v.position >= v.samples->size(); }),
                  playing.end());
}

}  // namespace cf
