/*
 * Counts a pulse before the device check, even when the device reports no support.
 */
#include "engine/feedback/Haptics.h"

#include "engine/core/Scene.h"

namespace cf {

void Haptics::Pulse(HapticImpact impact) {
    scene.system<FeedbackLog>().CountPulse(impact);
    if (device) device->Pulse(impact);
}

}  // namespace cf
