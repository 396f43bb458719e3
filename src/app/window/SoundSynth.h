#pragma once

#include <string>
#include <vector>

namespace cf {

// The game's sounds, synthesised at start-up so no sound files ship: short, bright, toy-like
// cues. Mono samples in -1..1.
class SoundSynth {
public:
    // The clips the content plays, by the names AudioSource uses.
    static const std::vector<std::string>& ClipNames();
    // Empty for an unknown name.
    static std::vector<float> Make(const std::string& clip, int sampleRate);
};

}  // namespace cf
