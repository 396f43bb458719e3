#include "interface/CameraKick.h"

#include <cmath>

#include "engine/core/Maths.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace cf {

void CameraKick::Kick() {
    elapsed = 0;
}

void CameraKick::LateUpdate() {
    Transform& camera = transform();
    const glm::vec3 current = camera.localPosition();
    // Someone else (a pose, a zoom) placed the camera since our last write: that is the pose.
    const glm::vec3 pose = current == written ? current - applied : current;
    glm::vec3 offset(0.0f);
    if (elapsed < duration) {
        elapsed += time().deltaTime;
        const float t = std::min(elapsed / duration, 1.0f);
        // In fast, out slower: a punch that has faded to nothing when the time is up.
        const float push = strength * std::sin(Maths::pi * t) * (1.0f - t);
        const glm::vec3 along = camera.parent()
                                    ? camera.parent()->InverseTransformDirection(camera.forward())
                                    : camera.forward();
        offset = along * push;
    }
    applied = offset;
    written = pose + offset;
    if (written != current) camera.SetLocalPosition(written);
}

}  // namespace cf
