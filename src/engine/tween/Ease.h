#pragma once

#include <cstdint>

namespace cf {

// The easing curves game code names. Every curve maps 0 to 0 and 1 to 1; the Back curves leave
// [0, 1] on the way (OutBack peaks at 1.1000 near x = 0.58).
enum class Ease : uint8_t {
    Linear,
    InQuad,
    OutQuad,  // the default of every tween (sequences default to Linear)
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InBounce,
    OutBounce,
};

// The eased value of x in [0, 1].
float EaseValue(Ease ease, float x);

}  // namespace cf
