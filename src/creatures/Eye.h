#pragma once

#include "engine/core/Component.h"

namespace cf {

// Looks where the stick points, on the ground plane, while a finger holds the shown stick; keeps
// its last direction otherwise.
class Eye : public Component {
public:
    void Update() override;
};

}  // namespace cf
