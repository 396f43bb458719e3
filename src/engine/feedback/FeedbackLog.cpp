/*
 * Sorts pulses into two counters; whatever is not Light counts as medium.
 */
#include "engine/feedback/FeedbackLog.h"

namespace cf {

void FeedbackLog::CountPulse(HapticImpact impact) {
    if (impact == HapticImpact::Light)
        ++light;
    else
        ++medium;
}

}  // namespace cf
