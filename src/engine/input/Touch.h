#pragma once

#include <glm/vec2.hpp>

namespace cf {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger as this frame sees it. Positions are screen pixels, origin at the bottom-left.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};  // since the previous frame; zero in the frame it began

    bool isEnding() const { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
};

}  // namespace cf
