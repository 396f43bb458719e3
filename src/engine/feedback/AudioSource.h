#pragma once

#include <string>

#include "engine/core/Component.h"

namespace cf {

// A sound the game can play, by clip name. Plays are counted under its name (the field that
// holds it: "clickSound", "popSound", ...) for the state's `effects`.
class AudioSource : public Component {
public:
    std::string name;  // counted under this; empty: the object's name
    std::string clip;  // the sound the output plays ("click", "money", ...)
    float volume = 1.0f;
    bool loop = false;  // plays on until stopped; counted once per start

    // Nothing while the source is disabled or its object inactive.
    void Play();
    // Ends a looping play; nothing when none runs.
    void Stop();
    bool isPlaying() const { return looping; }
    std::string recordName() const;

private:
    bool looping = false;
};

}  // namespace cf
