#pragma once

#include "engine/core/Component.h"

namespace cf {

// Fades a whole branch of the UI: every graphic below is drawn with its alpha multiplied by
// this (and by any group further up). Hit-testing ignores it.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
};

}  // namespace cf
