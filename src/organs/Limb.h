#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace cf {

class Transform;

// A chain of segment transforms that plays a looping swing baked into its template, in step with
// the game's frame counter, and can blend out of an attack pose back into that swing.
class Limb : public Component {
public:
    // Set on the template: the segments, root first.
    std::vector<Transform*> segments;
    // How the template's loop was made: nothing at run time reads these five.
    glm::quat rotation{1, 0, 0, 0};
    float duration = 2;
    float shift = 0.1f;
    float factor = 0.9f;
    // Keys (time 0..1, value) of the swing's shape over one loop.
    std::vector<glm::vec2> curve;
    // The baked loop at 60 frames a second: at least 1.
    int frames = 1;
    // Local rotation of a segment at frame k, for k in 0 .. frames - 1.
    std::vector<glm::quat> rotations;
    // Per segment: its frame offset into the loop.
    std::vector<int> shifts;

    // Gives this instance its own phase, kept for the object's whole life.
    void Awake() override;
    void OnWillRender() override;

    // Turns every segment over time seconds to the pose the swing will show time seconds from
    // now, then switches the swing back on.
    void Activate(float time);

    // Index into rotations of a segment with the given shift at the given frame counter; sums
    // below zero wrap into the loop.
    int FrameAt(int segmentShift, int frame) const;
};

}  // namespace cf
