#pragma once

#include "engine/core/Component.h"

namespace cf {

// Stacks the active children of its object from the top of its rectangle down, in sibling order
// and centred across; inactive children take no room, so whichever few are shown sit together
// without gaps (the upgrade screen shows three of its thirteen cards). Runs after Update, so a
// child shown in this frame is in place before the next frame's pointer is hit-tested.
class VerticalLayout : public Component {
public:
    // Canvas units between neighbouring children, and above the first one.
    float spacing = 0;
    float paddingTop = 0;

    void LateUpdate() override;
    void Arrange();
};

}  // namespace cf
