/*
 * A play is counted first and then forwarded if an output is set; a stop is only forwarded.
 */
#include "engine/feedback/Audio.h"

#include "engine/core/Scene.h"
#include "engine/feedback/AudioSource.h"
#include "engine/feedback/FeedbackLog.h"

namespace cf {

void Audio::Play(const AudioSource& source) {
    // Ahead of the output check, so silent runs count the same plays.
    scene.system<FeedbackLog>().CountSound(source.recordName());
    if (!output) return;
    if (source.loop)
        output->Loop(source.clip, source.volume);
    else
        output->Play(source.clip, source.volume);
}

void Audio::Stop(const AudioSource& source) {
    if (output) output->Stop(source.clip);
}

}  // namespace cf
