#pragma once

#include <optional>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ray.h"

namespace cf {

// A view into the scene: projection settings plus the conversions between world points and
// screen pixels that game code and the renderer share.
//
// Conventions, which the renderer uses as they are:
// - The world is left-handed: +X right, +Y up, +Z forward. A camera looks along its transform's
//   forward (+Z) with its up (+Y) at the top of the screen; its scale is ignored.
// - View space is the camera's own frame, left-handed like the world: x right, y up, z the
//   distance in front of the camera.
// - projection × view maps to OpenGL clip space: NDC x right, y up, z from -1 at the near plane to
//   +1 at the far plane, so depth testing is GL_LESS with the default depth range. No axis is
//   mirrored on the way, so a triangle winds on screen as it winds seen from the camera; note
//   that in a left-handed frame cross(b - a, c - a) of a triangle wound counter-clockwise as seen
//   from its front points away from the viewer.
// - Screen points are pixels with the origin at the bottom-left; their z is the view-space depth.
//   The screen size is the scene's Input screen size.
class Camera : public Component {
public:
    bool orthographic = false;
    float fieldOfView = 60.0f;      // vertical, degrees (perspective)
    float orthographicSize = 5.0f;  // half the view's height in world units (orthographic)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;

    // The camera of the scene being run: the first enabled one tagged "MainCamera", else the
    // first enabled one; null when there is none. Cached until it is disabled or destroyed.
    static Camera* main();

    float aspect() const;  // screen width / height
    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;

    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    // screen.z is the depth in front of the camera at which to take the point.
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    // From the near plane through the pixel; unit direction.
    Ray ScreenPointToRay(glm::vec2 screen) const;
    // Where the ray through the pixel meets the horizontal plane y = height; empty when the ray
    // runs parallel to it or meets it behind the camera.
    std::optional<glm::vec3> ScreenToGround(glm::vec2 screen, float height = 0.0f) const;

private:
    glm::vec2 screenSize() const;
    // The view-space point at depth z under the pixel.
    glm::vec3 ScreenToView(glm::vec2 screen, float z) const;
};

}  // namespace cf
