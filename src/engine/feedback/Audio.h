#pragma once

#include <memory>

#include "engine/core/SceneSystem.h"
#include "engine/feedback/AudioOutput.h"

namespace cf {

class AudioSource;

// The scene's sound: counts every play in the FeedbackLog and hands it to the output, when the
// app has set one (headless runs have none and stay silent).
class Audio : public SceneSystem {
public:
    explicit Audio(Scene& scene) : SceneSystem(scene) {}

    void SetOutput(std::unique_ptr<AudioOutput> device) { output = std::move(device); }
    void Play(const AudioSource& source);
    void Stop(const AudioSource& source);

private:
    std::unique_ptr<AudioOutput> output;
};

}  // namespace cf
