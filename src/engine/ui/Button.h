#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace cf {

// Fires onClick when the pointer that pressed it is released over it.
class Button : public Selectable {
public:
    Event<> onClick;
    float pressScale = 0.95f;  // ART: a press scales the button slightly

    float pressedScale() const override { return pressScale; }
    // A key or a gamepad button pressing it: clicks as a pointer released over it would.
    void Press();

protected:
    void OnPointerUp(glm::vec2 screen, bool over) override;
};

}  // namespace cf
