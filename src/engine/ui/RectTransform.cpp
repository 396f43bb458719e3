/*
 * Computes where a UI element lies from its anchors, pivot and size delta, and maps points between
 * its local units and the screen. The pivot's position lives in the Transform alone; the anchored
 * position is derived from it, so setters that move the anchor point save that offset first and
 * write it back afterwards. Sizes are worked out on demand, climbing from parent to parent, and
 * screen queries build their matrix by the same climb.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace cf {

namespace {

// Below this determinant an element is scaled to nothing (a panel at scale 0 while it opens).
constexpr float degenerateDeterminant = 1e-12f;

}  // namespace

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    // Must be read before the anchors change: afterwards the same local position would measure a
    // different offset from the new anchor point.
    const glm::vec2 keep = anchoredPosition();
    minAnchor = min;
    maxAnchor = max;
    SetAnchoredPosition(keep);
}

void RectTransform::SetPivot(glm::vec2 value) {
    const glm::vec2 keep = anchoredPosition();
    pivotPoint = value;
    SetAnchoredPosition(keep);
}

void RectTransform::SetSizeDelta(glm::vec2 value) {
    // The anchor point does not depend on the size delta, so the pivot stays put and the element
    // grows around it.
    delta = value;
}

glm::vec2 RectTransform::anchoredPosition() const {
    return glm::vec2(transform().localPosition()) - AnchorPoint();
}

void RectTransform::SetAnchoredPosition(glm::vec2 value) {
    // Starts from the whole local position so that z survives.
    glm::vec3 local = transform().localPosition();
    const glm::vec2 position = AnchorPoint() + value;
    local.x = position.x;
    local.y = position.y;
    transform().SetLocalPosition(local);
}

void RectTransform::Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec2 pivot) {
    minAnchor = maxAnchor = anchor;
    pivotPoint = pivot;
    delta = size;
    SetAnchoredPosition(position);
}

void RectTransform::Stretch(glm::vec2 insetMin, glm::vec2 insetMax) {
    minAnchor = {0.0f, 0.0f};
    maxAnchor = {1.0f, 1.0f};
    pivotPoint = {0.5f, 0.5f};
    // In a parent 200 wide, insets of 10 left and 30 right give a delta of -40, so a width of 160,
    // and a position of -10: the element spans -90 to 70 within -100 to 100.
    delta = -(insetMin + insetMax);
    SetAnchoredPosition((insetMin - insetMax) * 0.5f);
}

glm::vec2 RectTransform::size() const {
    return ParentRect().size() * (maxAnchor - minAnchor) + delta;
}

Rect RectTransform::rect() const {
    const glm::vec2 extent = size();
    return {-pivotPoint * extent, (glm::vec2(1.0f) - pivotPoint) * extent};
}

Canvas* RectTransform::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

glm::mat4 RectTransform::localToScreen() const {
    glm::mat4 matrix(1.0f);
    for (const Transform* t = &transform(); t; t = t->parent()) {
        // The canvas's mapping replaces its own object's local transform and ends the climb.
        // Without a canvas the loop runs to the root and the result never gets a pixel mapping.
        if (const Canvas* root = t->gameObject().GetComponent<Canvas>())
            return root->canvasToScreen() * matrix;
        matrix = LocalMatrix(*t) * matrix;
    }
    return matrix;
}

Rect RectTransform::ScreenRect() const {
    const glm::mat4 toScreen = localToScreen();
    const Rect local = rect();
    Rect bounds{glm::vec2(INFINITY), glm::vec2(-INFINITY)};
    // Rotation can make any corner the extreme one, so all four are mapped.
    for (glm::vec2 corner : {local.min, local.max, glm::vec2(local.min.x, local.max.y),
                             glm::vec2(local.max.x, local.min.y)}) {
        const glm::vec2 screen(toScreen * glm::vec4(corner, 0.0f, 1.0f));
        bounds.min = glm::min(bounds.min, screen);
        bounds.max = glm::max(bounds.max, screen);
    }
    return bounds;
}

glm::vec2 RectTransform::ScreenCenter() const {
    return glm::vec2(localToScreen() * glm::vec4(rect().center(), 0.0f, 1.0f));
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
    glm::vec2 local;
    return ScreenToLocal(screen, local) && rect().Contains(local);
}

bool RectTransform::ScreenToLocal(glm::vec2 screen, glm::vec2& local) const {
    return ScreenToLocal(localToScreen(), screen, local);
}

bool RectTransform::ScreenToLocal(const glm::mat4& m, glm::vec2 screen, glm::vec2& local) {
    // The UI lives in the screen's plane: invert only the 2D part of the mapping.
    const float a = m[0][0], b = m[0][1], c = m[1][0], d = m[1][1];
    const float determinant = a * d - b * c;
    if (std::abs(determinant) < degenerateDeterminant) return false;
    const glm::vec2 p = screen - glm::vec2(m[3]);
    // The inverse of a 2x2 matrix: with scale 2 and translation (100, 50), pixel (110, 60) leaves
    // p = (10, 10), determinant 4, and local (5, 5).
    local = {(d * p.x - c * p.y) / determinant, (a * p.y - b * p.x) / determinant};
    return true;
}

glm::mat4 RectTransform::LocalMatrix(const Transform& transform) {
    return glm::scale(glm::translate(glm::mat4(1.0f), transform.localPosition()) *
                          glm::mat4_cast(transform.localRotation()),
                      transform.localScale());
}

Rect RectTransform::ParentRect() const {
    const Transform* parent = transform().parent();
    if (!parent) return {};
    // A RectTransform takes precedence when the parent also has a Canvas.
    if (const RectTransform* rect = parent->gameObject().GetComponent<RectTransform>())
        return rect->rect();
    if (const Canvas* root = parent->gameObject().GetComponent<Canvas>()) return root->rect();
    return {};
}

glm::vec2 RectTransform::AnchorPoint() const {
    const Rect parent = ParentRect();
    const glm::vec2 boxMin = parent.min + minAnchor * parent.size();
    const glm::vec2 boxMax = parent.min + maxAnchor * parent.size();
    // With a parent from -100 to 100 and anchors 0.25 to 0.75, the box is -50 to 50; a pivot of 0
    // picks -50.
    return boxMin + (boxMax - boxMin) * pivotPoint;
}

}  // namespace cf
