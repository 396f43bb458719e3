/*
 * Lays out a branch of UI for the current screen size and walks it for drawing and for other
 * visitors. Refresh updates scale, extent and laidOutFor together, and canvasToScreen derives the
 * root matrix from them. Visit carries that matrix and the group alpha down the tree, so each
 * object receives the product of what lies above it. A nested canvas is left out with its whole
 * branch, in layout and in the walk, since it registers and refreshes by itself.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/feedback/TrailRenderer.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace cf {

namespace {

// A missing or disabled group counts as 1, which leaves the product unchanged.
float GroupAlpha(const GameObject& object) {
    const CanvasGroup* group = object.GetComponent<CanvasGroup>();
    return group && group->isActiveAndEnabled() ? group->alpha : 1.0f;
}

// Every RectTransform of the canvas's own layout, inactive ones included.
void CollectLayout(const Transform& parent, std::vector<RectTransform*>& out) {
    for (Transform* child : parent.children()) {
        if (child->gameObject().GetComponent<Canvas>()) continue;
        if (RectTransform* rect = child->gameObject().GetComponent<RectTransform>())
            out.push_back(rect);
        // Recurses through objects without a RectTransform too, as there may be some further down.
        CollectLayout(*child, out);
    }
}

}  // namespace

void Canvas::Awake() {
    Refresh();
    scene().system<EventSystem>().Register(*this);
}

void Canvas::OnDestroy() {
    // Looked up without assuming it exists: with no event system left there is nothing to
    // unregister from.
    if (EventSystem* events = scene().findSystem<EventSystem>()) events->Unregister(*this);
}

// Scales first, then moves the origin to the screen's centre: at 1080×1920 the canvas point (100,
// 0) lands on pixel (640, 960).
glm::mat4 Canvas::canvasToScreen() const {
    const glm::vec2 center = laidOutFor * 0.5f;
    return glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(center, 0.0f)),
                      glm::vec3(scale, scale, 1.0f));
}

// A 1080×2400 screen gives min(1, 1.25) = 1, so the canvas becomes 1080×2400 units and the extra
// height is free space.
float Canvas::ScaleFactorFor(glm::vec2 screen) {
    // Fitting, not filling: on a screen taller than 9:16 the width decides, on a wider one the
    // height, so the reference layout is never cut off at an edge.
    return std::min(screen.x / referenceWidth, screen.y / referenceHeight);
}

void Canvas::Refresh() {
    const glm::vec2 screen(scene().system<Input>().screenSize());
    if (screen == laidOutFor) return;
    std::vector<RectTransform*> layout;
    CollectLayout(transform(), layout);
    // Anchored positions must be read before scale and extent change and written back after, or
    // they would be measured against the wrong canvas size.
    std::vector<glm::vec2> anchored;
    anchored.reserve(layout.size());
    for (RectTransform* rect : layout)
        anchored.push_back(rect->anchoredPosition());
    scale = ScaleFactorFor(screen);
    extent = screen / scale;
    laidOutFor = screen;
    for (size_t i = 0; i < layout.size(); ++i)
        layout[i]->SetAnchoredPosition(anchored[i]);
    // Mirrors canvasToScreen in the root's own transform. Under a parent the transform is left
    // alone.
    if (!transform().parent()) {
        transform().SetLocalPosition(glm::vec3(screen * 0.5f, 0.0f));
        transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
        transform().SetLocalScale(glm::vec3(scale, scale, 1.0f));
    }
}

void Canvas::Visit(const Visitor& visit, bool pressScale) const {
    VisitChildren(transform(), canvasToScreen(), GroupAlpha(gameObject()), visit, pressScale);
}

void Canvas::VisitChildren(const Transform& parent, const glm::mat4& parentToScreen, float alpha,
                           const Visitor& visit, bool pressScale) const {
    for (Transform* child : parent.children()) {
        GameObject& object = child->gameObject();
        if (!object.activeInHierarchy() || object.GetComponent<Canvas>()) continue;
        glm::mat4 toScreen = parentToScreen * RectTransform::LocalMatrix(*child);
        const float childAlpha = alpha * GroupAlpha(object);
        if (RectTransform* rect = object.GetComponent<RectTransform>()) {
            const Selectable* control = object.GetComponent<Selectable>();
            // Scales about the rect's centre rather than the local origin, so the control shrinks
            // or grows in place. The children inherit it through toScreen. Pressed wins over
            // focused.
            if (pressScale && control && (control->isPressed() || control->isFocused())) {
                const glm::vec3 pivot(rect->rect().center(), 0.0f);
                const float s =
                    control->isPressed() ? control->pressedScale() : Selectable::focusedScale;
                toScreen = glm::translate(
                    glm::scale(glm::translate(toScreen, pivot), glm::vec3(s, s, 1.0f)), -pivot);
            }
            visit(*rect, toScreen, childAlpha);
        }
        VisitChildren(*child, toScreen, childAlpha, visit, pressScale);
    }
}

void Canvas::CollectDrawItems(std::vector<UiDrawItem>& out) const {
    Visit(
        [&](RectTransform& rect, const glm::mat4& toScreen, float alpha) {
            if (alpha <= 0.0f) return;
            // Under the object's own graphics: the drawing point leads its trail.
            if (const auto* trail = rect.gameObject().GetComponent<TrailRenderer>();
                trail && trail->space && trail->isActiveAndEnabled())
                out.push_back(UiDrawItem{nullptr, trail, canvasToScreen(), {}, alpha});
            std::vector<Graphic*> graphics;
            rect.gameObject().GetComponents(graphics);
            for (const Graphic* graphic : graphics)
                if (graphic->isActiveAndEnabled())
                    out.push_back(UiDrawItem{graphic, nullptr, toScreen, rect.rect(), alpha});
        },
        true);
}

}  // namespace cf
