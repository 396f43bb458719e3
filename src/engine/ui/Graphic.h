#pragma once

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace cf {

class RectTransform;

// Something the UI draws in its object's RectTransform: an Image or a Text. An object without a
// RectTransform draws nothing.
class Graphic : public Component {
public:
    glm::vec4 color{1.0f};  // RGBA, 0 to 1
    // A raycast target stops pointer downs from reaching controls drawn under it (a modal
    // panel's background), without taking the selection itself.
    bool raycastTarget = false;

    RectTransform* rectTransform() const;
};

}  // namespace cf
