#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/tween/Ease.h"

namespace cf {

class Random;

// The waypoints of a punch or a shake: offsets from the start value that the tween runs through
// one segment after another, ending on zero so the value comes back exactly to where it began.
// Everything is fixed when the tween is created, the random directions of a shake included.
class Vibration {
public:
    // A swing to punch and back, each return overshooting by elasticity (0..1) of the swing.
    void Punch(glm::vec3 punch, float duration, int vibrato, float elasticity);
    // Jolts in near-opposite random directions; randomness (degrees) bends each turn.
    // With fadeOut the jolts shrink towards the end. A uniform strength shakes in the XY plane
    // turned about Y; a per-axis strength keeps each axis within its own limit.
    void Shake(glm::vec3 strength, bool perAxis, float duration, int vibrato, float randomness,
               bool fadeOut, Random& random);

    // Room for this many segments, kept across reuse.
    void Reserve(int segments);

    // The offset at time t in [0, duration].
    glm::vec3 OffsetAt(float t) const;

private:
    static int SegmentCount(float duration, int vibrato);
    // Segment i ends at D (i+1)(i+2) / (N(N+1)): every segment is longer than the one before.
    void GrowingSegments(float duration, int count);

    std::vector<glm::vec3> offsets;
    std::vector<float> ends;  // the time each segment reaches its offset
    Ease segmentEase = Ease::OutQuad;
};

}  // namespace cf
