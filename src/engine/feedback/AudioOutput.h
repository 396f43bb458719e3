#pragma once

#include <string>

namespace cf {

// Where sounds go in a played game: the app's mixer. Called on the main loop, from inside a
// frame; Play must not block (queue the clip and return).
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // clip names the sound ("click", "money", "noMoney", "pop", ...); volume is 0 to 1.
    virtual void Play(const std::string& clip, float volume) = 0;
    // A clip that repeats until stopped (the music); starting it again while it plays changes
    // only its volume.
    virtual void Loop(const std::string& clip, float volume) = 0;
    virtual void Stop(const std::string& clip) = 0;
};

}  // namespace cf
