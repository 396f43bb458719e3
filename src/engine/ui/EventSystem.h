#pragma once

#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Handle.h"
#include "engine/core/SceneSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiDrawItem.h"

namespace cf {

class Canvas;
class RectTransform;
class Slider;

// Routes the pointer to the UI. A pointer down hits the shown canvases' controls in draw order,
// topmost first (a raycast-target graphic drawn over a control shields it); the control it lands
// on holds the selection until that pointer is released, wherever it is dragged meanwhile, and
// hears its drags and its release. A button fires on release over itself. While a control holds
// the selection, game input (the stick) ignores the pointer; the hold lasts through the frame of
// the release, so that release is not seen as the end of a drag on the ground either. Each finger
// is its own pointer; the mouse counts only while no finger touches the screen.
class EventSystem : public SceneSystem {
public:
    explicit EventSystem(Scene& scene) : SceneSystem(scene) {}

    // After Input, before any component.
    int order() const override { return -100; }
    void BeginFrame() override;
    void EndFrame() override;

    // The control holding the selection; null when none does.
    Selectable* currentSelected() const;
    // Whether the primary pointer (the first finger, else the mouse) is over a shown control or
    // a raycast-target graphic.
    bool IsPointerOverControl() const;
    // What a pointer down at the pixel would select: null over nothing, over a shield, or over a
    // control that does not accept the pointer.
    Selectable* ControlAt(glm::vec2 screen) const;

    // The first shown control with this name; a trailing `*` matches the first shown control
    // whose name starts with the rest. Controls are searched in draw order.
    Selectable* FindControl(const std::string& name) const;
    void ShownControls(std::vector<Selectable*>& out) const;
    // The shown canvases, in draw order.
    void ShownCanvases(std::vector<Canvas*>& out) const;
    // Everything the UI draws this frame, canvas by canvas, in draw order.
    void CollectDrawItems(std::vector<UiDrawItem>& out) const;

    // A script's `slide`: in the next frame's input step the slider takes the selection for that
    // frame, as under a finger, and its value is set, raising onValueChanged when it changes.
    // Nothing happens if by then the slider no longer accepts the pointer.
    void QueueSlide(Slider& slider, float value);

    // Canvases join when they wake and leave when destroyed.
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);

private:
    struct Target {
        Selectable* control = nullptr;  // null: a shield
        glm::mat4 toScreen{1.0f};
        RectTransform* rect = nullptr;
    };
    struct Pointer {
        int id = 0;
        Handle<Selectable> held;
        bool released = false;  // let go this frame; the hold ends with the frame
    };

    struct ScriptedSlide {
        Handle<Slider> slider;
        float value = 0.0f;
    };

    static constexpr int mouseId = -1;
    static constexpr int scriptId = -2;

    // Both lists are kept here and refilled by each call: asked every frame (the focus keys look
    // for the shown controls), they would otherwise cost allocations on every frame of play.
    std::vector<Canvas*>& KeptCanvases() const;
    const std::vector<Target>& Targets() const;
    const Target* TopmostAt(glm::vec2 screen, const std::vector<Target>& targets) const;
    Pointer* Find(int id);
    void Down(int id, glm::vec2 screen);
    void Drag(int id, glm::vec2 screen);
    void Up(int id, glm::vec2 screen, bool canceled);
    // A held control that was hidden, disabled or made not interactable lets go at once.
    void DropRefusedHolds();
    void PlayScriptedSlides();

    std::vector<Canvas*> canvases;
    std::vector<Pointer> pointers;
    std::vector<ScriptedSlide> slides;
    mutable std::vector<Canvas*> shownCanvases;
    mutable std::vector<Target> targets;
};

}  // namespace cf
