/*
 * Turns a ground point into a pixel through the main camera, and a control's name into a
 * Selectable through the scene's EventSystem; a scene without that system gives null.
 */
#include "app/runner/Pointing.h"

#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"

namespace cf {

std::optional<glm::vec2> Pointing::GroundPixel(glm::vec3 ground) {
    const Camera* camera = Camera::main();
    if (!camera) return std::nullopt;
    const glm::vec3 screen = camera->WorldToScreenPoint(ground);
    // A depth of exactly zero is refused too.
    if (screen.z <= 0) return std::nullopt;
    return glm::vec2(screen);
}

Selectable* Pointing::ShownControl(Scene& scene, const std::string& name) {
    EventSystem* events = scene.findSystem<EventSystem>();
    return events ? events->FindControl(name) : nullptr;
}

}  // namespace cf
