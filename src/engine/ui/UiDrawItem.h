#pragma once

#include <glm/mat4x4.hpp>

#include "engine/ui/Rect.h"

namespace cf {

class Graphic;

// One graphic to draw, as the UI model lays it out this frame. Items come in draw order: later
// items cover earlier ones.
struct UiDrawItem {
    const Graphic* graphic = nullptr;  // an Image or a Text; valid until the scene changes
    glm::mat4 toScreen{1.0f};          // the graphic's local units to screen pixels
    Rect rect;                         // the graphic's rectangle in its local units
    float alpha = 1.0f;                // the CanvasGroup alphas above it, multiplied
};

}  // namespace cf
