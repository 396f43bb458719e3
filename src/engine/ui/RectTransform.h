#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace cf {

class Canvas;

// The layout of one UI element inside its parent's rectangle. The element's pivot sits at its
// Transform's local position, measured from the parent's pivot (for a canvas's children: from the
// screen's centre), in canvas units; rotation and scale come from the Transform too, so tweens on
// the transform move and scale the element. Anchors are fractions of the parent's rectangle: the
// element's size is the anchors' span of the parent plus sizeDelta, and the anchored position is
// the pivot's offset from the anchor point (the anchors' box at the pivot's fraction). Changing
// anchors or pivot keeps the anchored position. A parent without a RectTransform or a Canvas is an
// empty rectangle at its origin.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin() const { return minAnchor; }
    glm::vec2 anchorMax() const { return maxAnchor; }
    glm::vec2 pivot() const { return pivotPoint; }
    glm::vec2 sizeDelta() const { return delta; }
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 value);
    void SetSizeDelta(glm::vec2 value);

    glm::vec2 anchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 value);

    // Anchored at one point of the parent with a fixed size: the common case in one call.
    void Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
               glm::vec2 pivot = {0.5f, 0.5f});
    // Filling the parent, inset by the given margins (left/bottom, right/top), pivot centred.
    void Stretch(glm::vec2 insetMin = {0.0f, 0.0f}, glm::vec2 insetMax = {0.0f, 0.0f});

    glm::vec2 size() const;
    // In the element's own local units, relative to its pivot.
    Rect rect() const;

    // The nearest canvas above (or on) this object; null when there is none.
    Canvas* canvas() const;
    // The element's local units to screen pixels.
    glm::mat4 localToScreen() const;
    // The bounds of the element on screen, in pixels.
    Rect ScreenRect() const;
    glm::vec2 ScreenCenter() const;
    // Whether the pixel lies on the element; a rotated element is tested in its own frame, and an
    // element scaled to nothing contains no point.
    bool ContainsScreenPoint(glm::vec2 screen) const;
    // The pixel in the element's local units; false when the element is scaled to nothing.
    bool ScreenToLocal(glm::vec2 screen, glm::vec2& local) const;

    // A transform's local position, rotation and scale as one matrix.
    static glm::mat4 LocalMatrix(const Transform& transform);
    // Inverts the screen-plane part of a local-to-screen matrix at one pixel; false when the
    // matrix collapses the plane.
    static bool ScreenToLocal(const glm::mat4& toScreen, glm::vec2 screen, glm::vec2& local);

private:
    Rect ParentRect() const;
    glm::vec2 AnchorPoint() const;

    glm::vec2 minAnchor{0.5f};
    glm::vec2 maxAnchor{0.5f};
    glm::vec2 pivotPoint{0.5f};
    glm::vec2 delta{100.0f};
};

}  // namespace cf
