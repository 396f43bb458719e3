#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace cf {

class Canvas;
class Transform;
struct Ray;

// The scene-wide input: every frame it reduces the touch screen (or, with no finger down, the
// mouse) to one pointer with three exclusive phase flags and a screen position, published as
// static state for the whole game. While the play phase's stick is shown it also moves the
// stick under the finger and turns the drag into a steering direction; with no pointer down,
// held steering keys, the d-pad or a gamepad's stick deflect it instead.
class Control : public Component {
public:
    // Written only here. At most one of down, stay and up is true in a frame.
    static bool down;
    static bool stay;
    static bool up;
    // Screen pixels, clamped to the screen; z is 0 for a touch.
    static glm::vec3 touch;
    // touch in canvas units, measured from the screen's centre.
    static glm::vec3 canvasTouch;
    // The stick's deflection as a fraction of radius (length 0 to 1), x right and y up. Zero
    // while the stick is released or hidden.
    static glm::vec3 direction;

    static Control* active();

    // Its enabled state is the stick's visibility; its scale factor turns pixels into units.
    Canvas* canvas = nullptr;
    // The ring, placed in canvas units from the screen's centre.
    Transform* area = nullptr;
    // The knob, a child of area; its local position is the knob's offset from the ring.
    Transform* point = nullptr;
    // The knob's greatest travel from the ring's centre, in canvas units.
    float radius = 200;
    glm::vec3 move{0.0f};

    // Runs before every reader, so they all see this frame's pointer.
    int executionOrder() const override { return -1000; }
    void Awake() override;
    void Update() override;
    void OnDisable() override;

    bool stick() const;
    // Both run on unscaled time: the game shows and hides the stick around pauses.
    void ShowStick(float duration);
    void HideStick(float duration);

    glm::vec3 ScreenToCanvas(glm::vec3 screen) const;
    glm::vec3 ScreenToCanvas(glm::vec3 screen, const Canvas& c) const;

    // Where the ray's line crosses the plane x = value (and so on). The ray must not run parallel
    // to the plane.
    static glm::vec3 PlaneX(const Ray& ray, float x);
    static glm::vec3 PlaneY(const Ray& ray, float y);
    static glm::vec3 PlaneZ(const Ray& ray, float z);
    static glm::vec3 PlaneView(const Ray& ray, float d);

private:
    void SetStick(bool value);
    static void ClearFlags();
    void ReadPointer();
    void MoveStick();
    // Steers from the held keys or the gamepad while no pointer is down. Keeps the flags a
    // finger's drag would give, so every reader steers the same way.
    void SteerHeld();
    glm::vec3 HeldDirection() const;
    // Half the screen in pixels, as the screen is now: a resized window or a drawable larger
    // than the window moves it.
    glm::vec3 center() const;

    // The ring's rest position while no finger is down.
    glm::vec3 initial{0.0f};
    bool steeringHeld = false;
};

}  // namespace cf
