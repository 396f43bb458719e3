#include "engine/feedback/Audio.h"

#include "engine/core/Scene.h"
#include "engine/feedback/AudioSource.h"
#include "engine/feedback/FeedbackLog.h"

namespace cf {

void Audio::Play(const AudioSource& source) {
    scene.system<FeedbackLog>().CountSound(source.recordName());
    if (output) output->Play(source.clip, source.volume);
}

}  // namespace cf
