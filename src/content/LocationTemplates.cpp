#include "content/LocationTemplates.h"

#include <string>

#include <glm/vec4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/feedback/MeshRenderer.h"
#include "world/Location.h"

namespace cf {

namespace {

// Three tiles of 60 each way: the ground reaches past the spawn circle (radius 30) in every
// direction the camera can see.
constexpr float groundSize = 180;

Template World(const std::string& name, glm::vec4 ground) {
    return {name, 0, [name, ground](Scene& scene, Transform* parent) -> GameObject& {
                GameObject& root = scene.CreateObject(name, parent);
                root.AddComponent<Location>();
                GameObject& plane = scene.CreateObject("Ground", &root.transform());
                // The quad faces -Z; a quarter turn about X lays it face up on y = 0.
                plane.transform().SetLocalEulerAngles({90, 0, 0});
                plane.transform().SetLocalScale({groundSize, groundSize, 1});
                MeshRenderer& mesh = plane.AddComponent<MeshRenderer>();
                mesh.mesh = MeshKind::Quad;
                mesh.color = ground;
                mesh.castShadows = false;
                return root;
            }};
}

}  // namespace

std::vector<Template> LocationTemplates::All() {
    // ART: muted meadow green, sand, and ice blue-grey.
    return {World("Meadow", {0.45f, 0.62f, 0.38f, 1}), World("Sand", {0.82f, 0.74f, 0.55f, 1}),
            World("Ice", {0.70f, 0.78f, 0.84f, 1})};
}

}  // namespace cf
