#include "interface/Control.h"

#include <algorithm>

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

Control* Control::active() {
    Handle<Control>& control = cached();
    Scene* scene = Scene::current();
    if (!control || (scene && &control->scene() != scene))
        control = scene ? scene->FindObjectOfType<Control>(true) : nullptr;
    return control.get();
}

void Control::Awake() {
    if (area) initial = area->localPosition();
    SetStick(false);
    if (area) area->SetLocalScale(glm::vec3(0.0f));
}

void Control::Update() {
    // A button or slider holding the pointer keeps it from the ground and the stick.
    if (EventSystem* events = scene().findSystem<EventSystem>();
        events && events->currentSelected()) {
        ClearFlags();
        return;
    }
    ReadPointer();
    canvasTouch = ScreenToCanvas(touch);
    if (stick()) MoveStick();
}

void Control::OnDisable() {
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
    TweenManager::Of(scene()).Kill(area);
    Tweens::Scale(*area, 1.0f, duration).SetEase(Ease::OutBack).SetUnscaled();
}

void Control::HideStick(float duration) {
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
    return (screen - center()) / c.scaleFactor();
}

glm::vec3 Control::center() const {
    const glm::ivec2 screen = scene().system<Input>().screenSize();
    return {static_cast<float>(screen.x) * 0.5f, static_cast<float>(screen.y) * 0.5f, 0};
}

glm::vec3 Control::PlaneX(const Ray& ray, float x) {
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
    return ray.origin + ray.direction * d;
}

void Control::SetStick(bool value) {
    ClearFlags();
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
    if (down) up = stay = false;
    if (up) stay = down = false;
    const glm::ivec2 screen = input.screenSize();
    touch.x = std::clamp(touch.x, 0.0f, static_cast<float>(screen.x));
    touch.y = std::clamp(touch.y, 0.0f, static_cast<float>(screen.y));
}

void Control::MoveStick() {
    if (!area) return;
    if (down) {
        area->SetLocalPosition(canvasTouch);
        if (point) point->SetLocalPosition(glm::vec3(0.0f));
    } else if (stay) {
        move = canvasTouch - area->localPosition();
        if (glm::dot(move, move) > radius * radius) {
            move = glm::normalize(move) * radius;
            area->SetLocalPosition(canvasTouch - move);
        }
        if (point) point->SetLocalPosition(move);
        direction = move / radius;
    } else if (up) {
        area->SetLocalPosition(initial);
        if (point) point->SetLocalPosition(glm::vec3(0.0f));
        direction = glm::vec3(0.0f);
    }
}

}  // namespace cf
