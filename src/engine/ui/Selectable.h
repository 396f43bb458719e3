#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace cf {

class Canvas;
class RectTransform;

// A control the pointer can press: the base of Button and Slider. The event system gives it the
// pointer from a down on it until that pointer is released, wherever the pointer goes meanwhile.
class Selectable : public Component {
public:
    // A stable dotted name: the screen in lower case, a dot, the operation ("scheme.Play",
    // "settings.zoom", "cheats.Money.1000"). Scripts press controls by it.
    std::string controlName;
    // A control that is not interactable still stops the pointer, but does nothing.
    bool interactable = true;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // Its canvas is enabled and its object is active in the hierarchy.
    bool isShown() const;
    // Shown, enabled and interactable: what a pointer down can select.
    bool acceptsPointer() const;
    // Held by a pointer that is over it now: drawn pressed.
    bool isPressed() const { return pressed; }
    // How much smaller the control is drawn while pressed.
    virtual float pressedScale() const { return 1.0f; }
    // Where the arrow keys or the d-pad put the focus: drawn larger and lighter until it moves.
    bool isFocused() const { return focused; }
    void SetFocused(bool value) { focused = value; }
    static constexpr float focusedScale = 1.08f;
    glm::vec2 ScreenCenter() const;

protected:
    friend class EventSystem;

    // The event system's calls, with the pointer in screen pixels. Up comes with whether the
    // pointer is still over the control (false when the touch was cancelled); a control that
    // stops accepting the pointer while held gets an Up with over false.
    virtual void OnPointerDown(glm::vec2) {}
    virtual void OnPointerDrag(glm::vec2) {}
    virtual void OnPointerUp(glm::vec2, bool) {}

private:
    bool pressed = false;
    bool focused = false;
};

}  // namespace cf
