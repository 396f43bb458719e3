#pragma once

#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/feedback/MeshRenderer.h"

namespace cf {

class GameObject;
class Scene;
class Transform;

// The two steps every procedural model is made of: a placed child, and a mesh on it.
class ModelParts {
public:
    static GameObject& Child(Scene& scene, const std::string& name, Transform& parent,
                             glm::vec3 position, glm::vec3 scale = glm::vec3(1));
    static MeshRenderer& Mesh(GameObject& object, MeshKind kind, glm::vec4 color);
};

}  // namespace cf
