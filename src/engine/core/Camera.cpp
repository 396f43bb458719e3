/*
 * Picks the current scene's camera and converts between world points and screen pixels.
 * WorldToScreenPoint goes through the view and projection matrices. The way back inverts neither:
 * ScreenToView rebuilds the view-space point from the lens settings, and the transform carries it
 * into the world. Both ways must therefore keep the same conventions, or a point would not return
 * to its pixel.
 */
#include "engine/core/Camera.h"

#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Handle.h"
#include "engine/core/Maths.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"

namespace cf {

namespace {

// Rays closer to parallel than this never meet the ground within any useful distance.
constexpr float parallelEpsilon = 1e-6f;

Handle<Camera> cachedMain;

// The scene comparison keeps a camera cached under one scene from being returned while another is
// current.
bool IsUsable(Camera* camera, const Scene* scene) {
    return camera && camera->isActiveAndEnabled() && &camera->scene() == scene;
}

}  // namespace

Camera* Camera::main() {
    Scene* scene = Scene::current();
    if (!scene) return nullptr;
    if (IsUsable(cachedMain.get(), scene)) return cachedMain.get();
    std::vector<Camera*> cameras;
    scene->FindObjectsOfType(cameras);
    Camera* found = nullptr;
    for (Camera* camera : cameras) {
        if (!camera->isActiveAndEnabled()) continue;
        if (camera->gameObject().tag == "MainCamera") {
            found = camera;
            break;
        }
        if (!found) found = camera;
    }
    // A null result is stored too, but it fails IsUsable, so the search repeats on each call until
    // a camera turns up.
    cachedMain = found;
    return found;
}

float Camera::aspect() const {
    glm::vec2 size = screenSize();
    return size.x / size.y;
}

glm::mat4 Camera::viewMatrix() const {
    glm::mat4 pose = glm::translate(glm::mat4(1.0f), transform().position()) *
                     glm::mat4_cast(transform().rotation());
    return glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        const float halfHeight = orthographicSize;
        const float halfWidth = halfHeight * aspect();
        return glm::orthoLH_NO(-halfWidth, halfWidth, -halfHeight, halfHeight, nearClipPlane,
                               farClipPlane);
    }
    return glm::perspectiveLH_NO(fieldOfView * Maths::deg2Rad, aspect(), nearClipPlane,
                                 farClipPlane);
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    const glm::vec4 view = viewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix() * view;
    // With perspective, w is the view depth, so a point behind the camera comes out mirrored; the
    // negative z returned tells it apart.
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    const glm::vec2 size = screenSize();
    return {(ndc.x * 0.5f + 0.5f) * size.x, (ndc.y * 0.5f + 0.5f) * size.y, view.z};
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
    return transform().position() +
           transform().rotation() * ScreenToView(glm::vec2(screen), screen.z);
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
    Ray ray;
    ray.origin = ScreenToWorldPoint(glm::vec3(screen, nearClipPlane));
    ray.direction = orthographic ? transform().forward()
                                 : glm::normalize(transform().rotation() * ScreenToView(screen, 1));
    return ray;
}

std::optional<glm::vec3> Camera::ScreenToGround(glm::vec2 screen, float height) const {
    const Ray ray = ScreenPointToRay(screen);
    if (std::abs(ray.direction.y) < parallelEpsilon) return std::nullopt;
    // From a height of 10 with direction.y = -0.5, the ground at 0 lies (0 - 10) / -0.5 = 20 along
    // the ray. A negative result means the plane is behind the origin.
    const float distance = (height - ray.origin.y) / ray.direction.y;
    if (distance < 0) return std::nullopt;
    return ray.GetPoint(distance);
}

glm::vec2 Camera::screenSize() const {
    return glm::vec2(scene().system<Input>().screenSize());
}

glm::vec3 Camera::ScreenToView(glm::vec2 screen, float z) const {
    const glm::vec2 size = screenSize();
    const glm::vec2 ndc = screen / size * 2.0f - 1.0f;
    // Half the view's height at depth z: 60 degrees at z = 10 gives 10 × tan 30° ≈ 5.77. An
    // orthographic view has the same height at every depth.
    const float halfHeight =
        orthographic ? orthographicSize : z * std::tan(fieldOfView * Maths::deg2Rad * 0.5f);
    return {ndc.x * halfHeight * aspect(), ndc.y * halfHeight, z};
}

}  // namespace cf
