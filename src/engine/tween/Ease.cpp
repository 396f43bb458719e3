/*
 * Maps linear progress to eased progress with one closed formula per curve and no state between
 * calls.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace cf {

namespace {

constexpr float pi = 3.14159265358979f;
// How far the Back curves overshoot: 1.70158 gives a 10% swing past the end.
constexpr float backOvershoot = 1.70158f;
constexpr float bounceScale = 7.5625f;
constexpr float bounceSpan = 2.75f;

// Four parabolas, each shifted to its own centre and raised so that neighbours meet at 1: at x = 1
// / 2.75 the first gives 1 and the second 0.25 + 0.75.
float OutBounce(float x) {
    if (x < 1.0f / bounceSpan) return bounceScale * x * x;
    if (x < 2.0f / bounceSpan) {
        x -= 1.5f / bounceSpan;
        return bounceScale * x * x + 0.75f;
    }
    if (x < 2.5f / bounceSpan) {
        x -= 2.25f / bounceSpan;
        return bounceScale * x * x + 0.9375f;
    }
    x -= 2.625f / bounceSpan;
    return bounceScale * x * x + 0.984375f;
}

}  // namespace

float EaseValue(Ease ease, float x) {
    switch (ease) {
        case Ease::Linear:
            return x;
        case Ease::InQuad:
            return x * x;
        case Ease::OutQuad:
            return x * (2.0f - x);
        case Ease::OutSine:
            return std::sin(x * pi * 0.5f);
        case Ease::InOutSine:
            return (1.0f - std::cos(pi * x)) * 0.5f;
        case Ease::InBack:
            // Negative until x is about 0.63 (1.70158 / 2.70158), which is the pull back before
            // the move.
            return x * x * ((backOvershoot + 1.0f) * x - backOvershoot);
        case Ease::OutBack: {
            const float y = x - 1.0f;
            return y * y * ((backOvershoot + 1.0f) * y + backOvershoot) + 1.0f;
        }
        case Ease::InBounce:
            // OutBounce flipped in both time and value, so the bounces come first.
            return 1.0f - OutBounce(1.0f - x);
        case Ease::OutBounce:
            return OutBounce(x);
    }
    return x;
}

}  // namespace cf
