/*
 * Two small helpers for assembling models: Child makes a placed and scaled object under a parent,
 * and Mesh gives an object its visible shape, so a part is usually Mesh applied to a Child.
 */
#include "content/ModelParts.h"

#include "engine/core/Scene.h"

namespace cf {

GameObject& ModelParts::Child(Scene& scene, const std::string& name, Transform& parent,
                              glm::vec3 position, glm::vec3 scale) {
    GameObject& object = scene.CreateObject(name, &parent);
    object.transform().SetLocalPosition(position);
    object.transform().SetLocalScale(scale);
    return object;
}

MeshRenderer& ModelParts::Mesh(GameObject& object, MeshKind kind, glm::vec4 color) {
    auto& mesh = object.AddComponent<MeshRenderer>();
    mesh.mesh = kind;
    mesh.color = color;
    return mesh;
}

}  // namespace cf
