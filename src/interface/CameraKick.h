#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace cf {

// A short jolt of the camera towards the ground and back: the weight of a grenade's kill. Apart
// from the hit shake (which turns the camera) it moves the camera along its view, and it works
// around whatever pose the camera holds: each frame it takes back the offset it gave, unless a
// pose or zoom has set the camera anew meanwhile, so the camera never drifts from its pose.
class CameraKick : public Component {
public:
    // Seconds of game time a kick lasts, and how far it pushes at most, in world units.
    float duration = 0.22f;
    float strength = 0.9f;

    // Starts a kick; one already running starts again rather than adding to it.
    void Kick();
    bool isKicking() const { return elapsed < duration; }

    void LateUpdate() override;

private:
    float elapsed = 1e9f;
    glm::vec3 applied{0.0f};
    glm::vec3 written{0.0f};
};

}  // namespace cf
