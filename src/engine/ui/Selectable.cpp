/*
 * Works out from current state whether a control is visible and can take the pointer, so changes
 * count at the next query.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace cf {

RectTransform* Selectable::rectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Selectable::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

bool Selectable::isShown() const {
    const Canvas* root = canvas();
    return root && root->isShown() && gameObject().activeInHierarchy();
}

bool Selectable::acceptsPointer() const {
    // Without a RectTransform there is no area to hit, so such a control is refused too.
    return interactable && isActiveAndEnabled() && isShown() && rectTransform();
}

glm::vec2 Selectable::ScreenCenter() const {
    const RectTransform* rect = rectTransform();
    return rect ? rect->ScreenCenter() : glm::vec2(0.0f);
}

}  // namespace cf
