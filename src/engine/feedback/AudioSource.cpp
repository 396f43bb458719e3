#include "engine/feedback/AudioSource.h"

#include "engine/core/Scene.h"
#include "engine/feedback/Audio.h"

namespace cf {

void AudioSource::Play() {
    if (!isActiveAndEnabled()) return;
    scene().system<Audio>().Play(*this);
}

std::string AudioSource::recordName() const {
    return name.empty() ? gameObject().name : name;
}

}  // namespace cf
