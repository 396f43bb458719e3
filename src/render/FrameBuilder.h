#pragma once

#include <glm/vec2.hpp>

#include "render/DrawList.h"

namespace cf {

class Scene;

// Reads the scene into a DrawList. Only reads: the renderer never changes game state.
class FrameBuilder {
public:
    void Build(const Scene& scene, glm::ivec2 viewport, DrawList& list);

    // Looking down at the origin from behind, for a scene without a camera.
    static ViewSettings DefaultView(float aspect);
};

}  // namespace cf
