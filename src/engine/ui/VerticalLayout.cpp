/*
 * Walks a running top edge down the object's own rectangle and hangs each active child that has a
 * RectTransform from it; without a RectTransform of its own it moves nothing.
 */
#include "engine/ui/VerticalLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace cf {

void VerticalLayout::LateUpdate() {
    Arrange();
}

void VerticalLayout::Arrange() {
    const RectTransform* own = GetComponent<RectTransform>();
    if (!own) return;
    const Rect box = own->rect();
    float top = box.max.y - paddingTop;
    for (Transform* child : transform().children()) {
        if (!child->gameObject().activeSelf()) continue;
        const RectTransform* element = child->gameObject().GetComponent<RectTransform>();
        if (!element) continue;
        const float height = element->size().y;
        glm::vec3 local = child->localPosition();
        local.x = box.center().x + element->size().x * (element->pivot().x - 0.5f);
        // The pivot lies below the top edge by its share of the height: top 200, height 100 and
        // pivot 0.5 give y = 150.
        local.y = top - height * (1.0f - element->pivot().y);
        child->SetLocalPosition(local);
        top -= height + spacing;
    }
}

}  // namespace cf
