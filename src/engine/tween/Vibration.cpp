/*
 * Builds a punch or a shake as two parallel lists, where each segment goes and when it arrives
 * there, and samples them by time. Punch or Shake fills both lists in full up front, and OffsetAt
 * only reads them, so it needs no running state between calls. The lists have the same length, and
 * the last offset is zero.
 */
#include "engine/tween/Vibration.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Maths.h"
#include "engine/core/Random.h"

namespace cf {

// At least two, because the last segment goes back to zero: a single one would never leave the
// start.
int Vibration::SegmentCount(float duration, int vibrato) {
    // Truncated in floats on purpose: 3 vibrations over 0.7 s make 2 segments, not 3.
    return std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
}

void Vibration::Reserve(int segments) {
    offsets.reserve(segments);
    ends.reserve(segments);
}

// With 4 segments over 1 s the total is 20 and the ends fall at 0.1, 0.3, 0.6 and 1, so the last
// one lands on duration.
void Vibration::GrowingSegments(float duration, int count) {
    ends.resize(count);
    const float total = static_cast<float>(count) * static_cast<float>(count + 1);
    for (int i = 0; i < count; ++i)
        ends[i] = duration * static_cast<float>((i + 1) * (i + 2)) / total;
}

void Vibration::Punch(glm::vec3 punch, float duration, int vibrato, float elasticity) {
    const int count = SegmentCount(duration, vibrato);
    elasticity = Maths::Clamp01(elasticity);
    segmentEase = Ease::OutQuad;
    GrowingSegments(duration, count);
    offsets.resize(count);
    for (int i = 0; i < count; ++i) {
        // With 4 segments and elasticity 0.5 the offsets are punch times 1, -0.375, 0.5 and 0.
        const float share = 1.0f - static_cast<float>(i) / static_cast<float>(count);
        if (i == count - 1)
            offsets[i] = glm::vec3(0.0f);
        else if (i % 2 == 1)
            offsets[i] = -punch * share * elasticity;
        else
            offsets[i] = punch * share;
    }
}

void Vibration::Shake(glm::vec3 strength, bool perAxis, float duration, int vibrato,
                      float randomness, bool fadeOut, Random& random) {
    const int count = SegmentCount(duration, vibrato);
    segmentEase = Ease::Linear;
    if (fadeOut) {
        GrowingSegments(duration, count);
    } else {
        ends.resize(count);
        for (int i = 0; i < count; ++i)
            ends[i] = duration * static_cast<float>(i + 1) / static_cast<float>(count);
    }
    // A uniform strength is read from x alone.
    const float magnitude = perAxis ? glm::length(strength) : strength.x;
    offsets.resize(count);
    float angle = random.Range(0.0f, 360.0f);
    for (int i = 0; i < count; ++i) {
        if (i == count - 1) {
            offsets[i] = glm::vec3(0.0f);
            break;
        }
        // Half a turn back, then the random bend: with randomness 0 the jolts alternate along one
        // line.
        if (i > 0) angle = angle - 180.0f + random.Range(-randomness, randomness);
        const float size =
            fadeOut ? magnitude * (1.0f - static_cast<float>(i) / static_cast<float>(count))
                    : magnitude;
        const glm::quat turn = Maths::AngleAxis(random.Range(-randomness, randomness), {0, 1, 0});
        const float radians = angle * Maths::deg2Rad;
        glm::vec3 offset = turn * glm::vec3(size * std::cos(radians), size * std::sin(radians), 0);
        if (perAxis) {
            offset = glm::clamp(offset, -glm::abs(strength), glm::abs(strength));
            const float clampedLength = glm::length(offset);
            if (clampedLength > 0.0f) offset *= size / clampedLength;
        }
        offsets[i] = offset;
    }
}

glm::vec3 Vibration::OffsetAt(float t) const {
    // Returning here also keeps the index below in range, as some end is then later than t. A t
    // equal to an inner end belongs to the segment finishing there, with x = 1.
    if (ends.empty() || t >= ends.back()) return glm::vec3(0.0f);
    const size_t segment =
        static_cast<size_t>(std::lower_bound(ends.begin(), ends.end(), t) - ends.begin());
    const float begin = segment == 0 ? 0.0f : ends[segment - 1];
    const glm::vec3 from = segment == 0 ? glm::vec3(0.0f) : offsets[segment - 1];
    const float span = ends[segment] - begin;
    const float x = span > 0.0f ? (t - begin) / span : 1.0f;
    return from + (offsets[segment] - from) * EaseValue(segmentEase, x);
}

}  // namespace cf
