#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiDrawItem.h"

namespace cf {

class RectTransform;

// The root of one screen's UI, laid out at the 1080×1920 reference and scaled to the screen. Its
// enabled flag is the screen's visibility: a disabled canvas is neither drawn nor hit. Canvas
// units have their origin at the screen's centre, x right, y up; the children's local positions
// are measured from there. The canvas's own object carries no RectTransform, and on a root object
// the canvas sets its transform so that world positions of UI objects are screen pixels.
class Canvas : public Component {
public:
    static constexpr float referenceWidth = 1080.0f;
    static constexpr float referenceHeight = 1920.0f;

    int sortOrder = 0;       // higher draws later, on top; ties go by creation order
    std::string screenName;  // the key of this canvas in the state's `screens`; empty: not listed

    void Awake() override;
    void OnDestroy() override;

    bool isShown() const { return isActiveAndEnabled(); }
    // Screen pixels per canvas unit.
    float scaleFactor() const { return scale; }
    // The canvas's extent in canvas units: the screen size over the scale factor.
    glm::vec2 size() const { return extent; }
    Rect rect() const { return {-extent * 0.5f, extent * 0.5f}; }
    glm::mat4 canvasToScreen() const;

    // The scale at which the whole 1080×1920 reference fits on the screen.
    static float ScaleFactorFor(glm::vec2 screen);

    // Re-reads the screen size; when it changed, every RectTransform below keeps its anchored
    // position, so elements anchored to an edge follow that edge.
    void Refresh();

    // Calls visit for each active object below that has a RectTransform, parents before
    // children, siblings in order: the draw order. Nested canvases are left to themselves.
    // toScreen maps the object's local units to pixels; with pressScale a pressed control is
    // drawn slightly smaller. alpha multiplies the CanvasGroup alphas on the way.
    using Visitor = std::function<void(RectTransform&, const glm::mat4& toScreen, float alpha)>;
    void Visit(const Visitor& visit, bool pressScale) const;
    // Appends this canvas's enabled, visible graphics in draw order.
    void CollectDrawItems(std::vector<UiDrawItem>& out) const;

private:
    void VisitChildren(const Transform& parent, const glm::mat4& parentToScreen, float alpha,
                       const Visitor& visit, bool pressScale) const;

    float scale = 1.0f;
    glm::vec2 extent{referenceWidth, referenceHeight};
    glm::vec2 laidOutFor{0.0f};  // the screen size of the last Refresh
};

}  // namespace cf
