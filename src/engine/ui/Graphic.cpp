/*
 * Looks the layout component up on the graphic's object at each call.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace cf {

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

}  // namespace cf
