#include "interface/Mark.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "interface/Control.h"

namespace cf {

namespace {

constexpr float pulseScale = 1.25f;
constexpr float pulseTime = 0.25f;

}  // namespace

void Mark::Awake() {
    FollowScreen();
    if (arrow) angles = arrow->localEulerAngles();
    Hide();
}

void Mark::Show(Transform* value, MarkStyle style) {
    SetEnabled(true);
    target = value;
    this->style = style;
    const bool boss = style == MarkStyle::Boss;
    if (arrowImage) arrowImage->color = boss ? bossColor : guideColor;
    if (badge) badge->SetEnabled(boss);
    // A second pulse over a running one would start from the scale of the moment and beat
    // between it and 1.25, barely moving.
    if (!pulse.isActive()) Pulse();
}

void Mark::Pulse() {
    transform().SetLocalScale(glm::vec3(1.0f));
    pulse = Tweens::Scale(transform(), pulseScale, pulseTime)
                .SetEase(Ease::InOutSine)
                .SetLoops(-1, LoopType::Yoyo);
}

void Mark::Hide() {
    SetEnabled(false);
    if (canvas) canvas->SetEnabled(false);
    TweenManager::Of(scene()).Kill(&transform());
    transform().SetLocalScale(glm::vec3(1.0f));
}

void Mark::FollowScreen() {
    const glm::ivec2 screen = scene().system<Input>().screenSize();
    screenSize = glm::vec3(static_cast<float>(screen.x), static_cast<float>(screen.y), 0);
    // The padding keeps the marker clear of the status bar, which is laid out in canvas units:
    // in pixels it shrinks and grows with the layout, or on a low landscape window the marker
    // would sit on the creature and on a dense phone under the bar.
    const float scale = Canvas::ScaleFactorFor(glm::vec2(screen));
    edge = glm::vec2(padding) * scale;
    rect = {edge, glm::vec2(screenSize) - edge};
    uncovered = {glm::vec2(0.0f), glm::vec2(screenSize.x, screenSize.y - coveredTop * scale)};
    center = screenSize * 0.5f;
}

void Mark::Update() {
    FollowScreen();
    const Transform* seen = target.get();
    if (!seen) {
        Hide();
        return;
    }
    // A level's teardown stops every tween, and the tutorial's place outlives it.
    if (!pulse.isActive()) Pulse();
    point = ScreenPoint(*seen);
    const Rect& shown = style == MarkStyle::Guide ? uncovered : rect;
    if (point.z >= 0 && shown.Contains({point.x, point.y})) {
        if (canvas) canvas->SetEnabled(false);
        return;
    }
    if (canvas) canvas->SetEnabled(true);
    if (arrow) arrow->SetLocalEulerAngles({angles.x, angles.y, ArrowAngle(point - center)});
    point.x = std::clamp(point.x, edge.x, screenSize.x - edge.x);
    point.y = std::clamp(point.y, edge.y, screenSize.y - edge.y);
    transform().SetLocalPosition(ToCanvas(point));
}

float Mark::ArrowAngle(glm::vec3 offset) {
    // In the screen's plane: the target's depth in world units is no direction on screen, and
    // would tilt the arrow away from a target straight above the centre.
    const float angle = Maths::Angle(glm::vec3(0, 1, 0), glm::vec3(offset.x, offset.y, 0));
    return offset.x > 0 ? -angle : angle;
}

glm::vec3 Mark::ScreenPoint(const Transform& seen) const {
    const Camera* camera = Camera::main();
    if (!camera) return center;
    glm::vec3 screen = camera->WorldToScreenPoint(seen.position());
    if (screen.z >= 0) return screen;
    // Behind the camera the projection comes out mirrored through the centre, and may even land
    // inside the rectangle: turn it round and push it far out, so the arrow sits at the edge on
    // the target's side.
    glm::vec2 offset(center.x - screen.x, center.y - screen.y);
    if (glm::dot(offset, offset) > 0)
        offset = glm::normalize(offset) * (screenSize.x + screenSize.y);
    return {center.x + offset.x, center.y + offset.y, screen.z};
}

glm::vec3 Mark::ToCanvas(glm::vec3 screen) const {
    if (const Control* control = Control::active()) return control->ScreenToCanvas(screen);
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    return (screen - center) / scale;
}

}  // namespace cf
