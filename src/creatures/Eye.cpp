/*
 * Copies the held stick's direction into the transform's facing on each update.
 */
#include "creatures/Eye.h"

#include "engine/core/Transform.h"
#include "interface/Control.h"

namespace cf {

void Eye::Update() {
    const Control* control = Control::active();
    if (!Control::stay || !control || !control->stick()) return;
    // Stick y becomes world z: (0, 1) faces (0, 0, 1).
    transform().SetForward({Control::direction.x, 0, Control::direction.y});
}

}  // namespace cf
