/*
 * Passes each change of a scene node's active flag, parent or components on to its Scene, which
 * updates activity and runs the lifecycle callbacks.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

namespace cf {

GameObject::GameObject(Scene& scene, std::string name, uint64_t sequence)
    : xform(*this),
      name(std::move(name)),
      owner(scene),
      lifeToken(std::make_shared<const int>(0)),
      sequence(sequence) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool value) {
    if (selfActive == value) return;
    selfActive = value;
    owner.OnHierarchyChanged(*this);
}

void GameObject::OnParentChanged() {
    owner.OnHierarchyChanged(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component, uint8_t ticks) {
    Component& attached = *component;
    // Both fields must be set before Register, which reads them and may call Awake at once.
    attached.owner = this;
    attached.ticks = ticks;
    comps.push_back(std::move(component));
    owner.Register(attached);
}

}  // namespace cf
