/*
 * Only a looping start sets the playing flag, so a one-shot can play again at once and Stop
 * ignores it.
 */
#include "engine/feedback/AudioSource.h"

#include "engine/core/Scene.h"
#include "engine/feedback/Audio.h"

namespace cf {

void AudioSource::Play() {
    if (!isActiveAndEnabled() || looping) return;
    // Copied at the start, so changing loop later leaves Stop working.
    looping = loop;
    scene().system<Audio>().Play(*this);
}

void AudioSource::Stop() {
    if (!looping) return;
    looping = false;
    scene().system<Audio>().Stop(*this);
}

std::string AudioSource::recordName() const {
    return name.empty() ? gameObject().name : name;
}

}  // namespace cf
