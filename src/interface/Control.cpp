/*
 * Turns raw input into one static pointer state and a steering direction. Each Update reads the
 * pointer, converts it to canvas units and, while the stick's canvas is enabled, lets either the
 * pointer or held keys drive the ring and knob. The pointer's flags are rebuilt first, and key
 * steering then writes into the same flags, so the order of these steps matters. ShowStick and
 * HideStick switch the steering half on and off; the pointer is published either way.
 */
#include "interface/Control.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ray.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace cf {

namespace {

// A gamepad stick's deflections this small (squared length, as the player's turn reads it) are
// a resting thumb, not steering.
constexpr float padDeadZone = 0.04f;

// way is a unit step in stick space, x right and y up.
struct SteeringKey {
    const char* key;
    glm::vec3 way;
};
constexpr SteeringKey steeringKeys[] = {
    {"w", {0, 1, 0}},  {"up", {0, 1, 0}},    {"s", {0, -1, 0}}, {"down", {0, -1, 0}},
    {"a", {-1, 0, 0}}, {"left", {-1, 0, 0}}, {"d", {1, 0, 0}},  {"right", {1, 0, 0}},
};
constexpr SteeringKey steeringPadButtons[] = {
    {"dpup", {0, 1, 0}}, {"dpdown", {0, -1, 0}}, {"dpleft", {-1, 0, 0}}, {"dpright", {1, 0, 0}}};

// Keys and d-pad give full deflection in eight directions; opposite keys cancel.
glm::vec3 Digital(const Input& input) {
    glm::vec3 sum(0.0f);
    for (const SteeringKey& key : steeringKeys)
        if (input.GetKey(key.key)) sum += key.way;
    for (const SteeringKey& button : steeringPadButtons)
        if (input.GetPadButton(button.key)) sum += button.way;
    // Clamping comes before normalising so that doubled keys don't bend a diagonal: w, up and d
    // sum to (1, 2), become (1, 1) and end as about (0.71, 0.71).
    sum = glm::clamp(sum, glm::vec3(-1.0f), glm::vec3(1.0f));
    // Cancelled keys leave a zero vector, which normalize would turn into NaN.
    return glm::dot(sum, sum) > 0 ? glm::normalize(sum) : sum;
}

Handle<Control>& cached() {
    static Handle<Control> control;
    return control;
}

}  // namespace

bool Control::down = false;
bool Control::stay = false;
bool Control::up = false;
glm::vec3 Control::touch{0.0f};
glm::vec3 Control::canvasTouch{0.0f};
glm::vec3 Control::direction{0.0f};

// Keeps the found control until its handle dies or another scene becomes current, so the search
// isn't repeated while the result stays valid.
Control* Control::active() {
    Handle<Control>& control = cached();
    Scene* scene = Scene::current();
    if (!control || (scene && &control->scene() != scene))
        control = scene ? scene->FindObjectOfType<Control>(true) : nullptr;
    return control.get();
}

void Control::Awake() {
    // The rest position has to be taken before any drag moves the ring.
    if (area) initial = area->localPosition();
    SetStick(false);
    if (area) area->SetLocalScale(glm::vec3(0.0f));
}

void Control::Update() {
    // A button or slider holding the pointer keeps it from the ground and the stick.
    if (EventSystem* events = scene().findSystem<EventSystem>();
        events && events->currentSelected()) {
        // Only the flags are cleared; touch, canvasTouch and direction keep their last values.
        ClearFlags();
        return;
    }
    ReadPointer();
    canvasTouch = ScreenToCanvas(touch);
    if (!stick()) return;
    // A finger or the mouse takes over the moment it goes down.
    if (down || stay || up) {
        steeringHeld = false;
        MoveStick();
    } else {
        SteerHeld();
    }
}

void Control::OnDisable() {
    // The flags are static and outlive this component, so a held stay would otherwise remain set.
    ClearFlags();
}

bool Control::stick() const {
    return canvas && canvas->enabled();
}

void Control::ShowStick(float duration) {
    SetStick(true);
    direction = glm::vec3(0.0f);
    if (!area) return;
    area->SetLocalPosition(initial);
    if (point) point->SetLocalPosition(glm::vec3(0.0f));
    // Ends a hide still running, so two tweens don't pull the scale in different directions.
    TweenManager::Of(scene()).Kill(area);
    Tweens::Scale(*area, 1.0f, duration).SetEase(Ease::OutBack).SetUnscaled();
}

void Control::HideStick(float duration) {
    // stick() turns false at once, before the scale tween has run.
    SetStick(false);
    direction = glm::vec3(0.0f);
    if (!area) return;
    TweenManager::Of(scene()).Kill(area);
    Tweens::Scale(*area, 0.0f, duration).SetEase(Ease::OutBack).SetUnscaled();
}

glm::vec3 Control::ScreenToCanvas(glm::vec3 screen) const {
    return canvas ? ScreenToCanvas(screen, *canvas) : screen - center();
}

glm::vec3 Control::ScreenToCanvas(glm::vec3 screen, const Canvas& c) const {
    // With a 1920 by 1080 screen and a scale factor of 2, pixel (1160, 640) lies (200, 100) from
    // the centre and gives (100, 50).
    return (screen - center()) / c.scaleFactor();
}

glm::vec3 Control::center() const {
    const glm::ivec2 screen = scene().system<Input>().screenSize();
    return {static_cast<float>(screen.x) * 0.5f, static_cast<float>(screen.y) * 0.5f, 0};
}

glm::vec3 Control::PlaneX(const Ray& ray, float x) {
    // t counts backwards along the ray: origin 10, plane 4 and direction -2 give t = -3, and 10 -
    // (-2 * -3) = 4.
    const float t = (ray.origin.x - x) / ray.direction.x;
    return ray.origin - ray.direction * t;
}

glm::vec3 Control::PlaneY(const Ray& ray, float y) {
    const float t = (ray.origin.y - y) / ray.direction.y;
    return ray.origin - ray.direction * t;
}

glm::vec3 Control::PlaneZ(const Ray& ray, float z) {
    const float t = (ray.origin.z - z) / ray.direction.z;
    return ray.origin - ray.direction * t;
}

glm::vec3 Control::PlaneView(const Ray& ray, float d) {
    // d is a distance in world units only if the ray's direction has length 1.
    return ray.origin + ray.direction * d;
}

void Control::SetStick(bool value) {
    ClearFlags();
    steeringHeld = false;
    if (canvas) canvas->SetEnabled(value);
}

void Control::ClearFlags() {
    down = false;
    stay = false;
    up = false;
}

void Control::ReadPointer() {
    const Input& input = scene().system<Input>();
    if (input.touchCount() < 1) {
        touch = glm::vec3(input.mousePosition(), 0.0f);
        down = input.GetMouseButtonDown(0);
        stay = input.GetMouseButton(0);
        up = input.GetMouseButtonUp(0);
    } else {
        const Touch& first = input.GetTouch(0);
        touch = glm::vec3(first.position, 0.0f);
        down = first.phase == TouchPhase::Began;
        stay = first.phase == TouchPhase::Moved || first.phase == TouchPhase::Stationary;
        up = first.isEnding();
    }
    // A press and release reported in the same frame count as down alone.
    if (down) up = stay = false;
    if (up) stay = down = false;
    const glm::ivec2 screen = input.screenSize();
    touch.x = std::clamp(touch.x, 0.0f, static_cast<float>(screen.x));
    touch.y = std::clamp(touch.y, 0.0f, static_cast<float>(screen.y));
}

glm::vec3 Control::HeldDirection() const {
    const Input& input = scene().system<Input>();
    if (const glm::vec3 digital = Digital(input); glm::dot(digital, digital) > 0) return digital;
    const glm::vec3 analogue(input.padStick(), 0.0f);
    // Squared length, so the dead zone of 0.04 ends at a deflection of 0.2.
    const float length = glm::dot(analogue, analogue);
    if (length < padDeadZone) return glm::vec3(0.0f);
    return length > 1 ? glm::normalize(analogue) : analogue;
}

void Control::SteerHeld() {
    const glm::vec3 held = HeldDirection();
    const bool steering = glm::dot(held, held) > 0;
    // steeringHeld lets one more frame through after the keys are released, which publishes a
    // single up and recentres the knob.
    if (!steering && !steeringHeld) return;
    // The release is an up, as a finger's lift is, so the creature stops.
    stay = steering;
    up = !steering;
    steeringHeld = steering;
    direction = held;
    move = held * radius;
    if (!area) return;
    area->SetLocalPosition(initial);
    if (point) point->SetLocalPosition(move);
}

void Control::MoveStick() {
    if (!area) return;
    if (down) {
        area->SetLocalPosition(canvasTouch);
        if (point) point->SetLocalPosition(glm::vec3(0.0f));
    } else if (stay) {
        move = canvasTouch - area->localPosition();
        // Past the radius the ring trails the finger. With radius 200, the ring at 0 and the
        // finger at 300, move is cut to 200 and the ring goes to 100, so reversing the drag takes
        // effect at once.
        if (glm::dot(move, move) > radius * radius) {
            move = glm::normalize(move) * radius;
            area->SetLocalPosition(canvasTouch - move);
        }
        if (point) point->SetLocalPosition(move);
        // radius must not be zero; after the cut above, the length is at most 1.
        direction = move / radius;
    } else if (up) {
        area->SetLocalPosition(initial);
        if (point) point->SetLocalPosition(glm::vec3(0.0f));
        direction = glm::vec3(0.0f);
    }
}

}  // namespace cf
