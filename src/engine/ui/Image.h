#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace cf {

enum class ImageShape { RoundedRectangle, Circle, Icon };

// A flat shape filling its rectangle: a (rounded) rectangle, a circle (an ellipse in a
// non-square rectangle) or a named icon that the renderer draws procedurally.
class Image : public Graphic {
public:
    ImageShape shape = ImageShape::RoundedRectangle;
    float cornerRadius = 0.0f;  // canvas units; panels use about 40
    std::string icon;  // with ImageShape::Icon: "coin" (the `<sprite=0>` money), "gear", ...
    // The share of the rectangle drawn, from its left edge: bars fill by this.
    float fillAmount = 1.0f;
};

}  // namespace cf
