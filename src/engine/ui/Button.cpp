#include "engine/ui/Button.h"

namespace cf {

void Button::OnPointerUp(glm::vec2, bool over) {
    if (over && acceptsPointer()) onClick.raise();
}

}  // namespace cf
