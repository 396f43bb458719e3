#include "interface/Control.h"

#include "engine/core/Scene.h"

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
    SetStick(false);
}

void Control::Update() {}

void Control::OnDisable() {
    ClearFlags();
}

bool Control::stick() const {
    return false;
}

void Control::ShowStick(float) {
    SetStick(true);
    direction = glm::vec3(0.0f);
}

void Control::HideStick(float) {
    SetStick(false);
    direction = glm::vec3(0.0f);
}

void Control::SetStick(bool) {
    ClearFlags();
}

void Control::ClearFlags() {
    down = false;
    stay = false;
    up = false;
}

}  // namespace cf
