#pragma once

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace cf {

class MeshRenderer;

// Tints one mesh, and freezes the animations of its transform while it lies in the pool.
class Model : public Component {
public:
    MeshRenderer* rend = nullptr;
    glm::vec4 color{1, 1, 1, 1};

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    void SetColor(glm::vec4 c);
};

}  // namespace cf
