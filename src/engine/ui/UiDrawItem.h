#pragma once

#include <glm/mat4x4.hpp>

#include "engine/ui/Rect.h"

namespace cf {

class Graphic;
class TrailRenderer;

// One graphic to draw, as the UI model lays it out this frame. Items come in draw order: later
// items cover earlier ones.
struct UiDrawItem {
    const Graphic* graphic = nullptr;  // an Image or a Text; valid until the scene changes
    // Or a trail kept in the canvas's space (graphic null); toScreen then maps canvas units.
    const TrailRenderer* trail = nullptr;
    glm::mat4 toScreen{1.0f};  // the graphic's local units to screen pixels
    Rect rect;                 // the graphic's rectangle in its local units
    float alpha = 1.0f;        // the CanvasGroup alphas above it, multiplied
};

}  // namespace cf
