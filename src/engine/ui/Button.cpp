/*
 * Raises onClick on a release over the button or on Press, while acceptsPointer holds.
 */
#include "engine/ui/Button.h"

namespace cf {

void Button::OnPointerUp(glm::vec2, bool over) {
    if (over && acceptsPointer()) onClick.raise();
}

void Button::Press() {
    if (acceptsPointer()) onClick.raise();
}

}  // namespace cf
