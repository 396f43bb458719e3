#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"

namespace cf {

std::weak_ptr<const int> Transform::life() const {
    return owner.life();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentTransform || newParent == this) return;
    if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
    glm::vec3 keepPosition = position();
    glm::quat keepRotation = rotation();
    glm::vec3 keepScale = lossyScale();
    if (parentTransform) {
        auto& siblings = parentTransform->childList;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    }
    parentTransform = newParent;
    ++changes;
    if (newParent) newParent->childList.push_back(this);
    if (worldPositionStays) {
        glm::vec3 parentScale = newParent ? newParent->lossyScale() : glm::vec3(1.0f);
        for (int i = 0; i < 3; ++i)
            localScl[i] = parentScale[i] != 0.0f ? keepScale[i] / parentScale[i] : keepScale[i];
        localRot = newParent ? glm::normalize(glm::inverse(newParent->rotation()) * keepRotation)
                             : keepRotation;
        MarkDirty();
        SetPosition(keepPosition);
    }
    MarkDirty();
    owner.OnParentChanged();
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parentTransform)
        if (t == &ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parentTransform) return 0;
    auto& siblings = parentTransform->childList;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

glm::vec3 Transform::localEulerAngles() const {
    return Maths::EulerAngles(localRot);
}

void Transform::SetLocalPosition(glm::vec3 value) {
    localPos = value;
    ++changes;
    MarkDirty();
}

void Transform::SetLocalRotation(glm::quat value) {
    localRot = glm::normalize(value);
    ++changes;
    MarkDirty();
}

void Transform::SetLocalScale(glm::vec3 value) {
    localScl = value;
    ++changes;
    MarkDirty();
}

void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
    SetLocalRotation(Maths::Euler(degrees));
}

glm::vec3 Transform::position() const {
    return glm::vec3(localToWorldMatrix()[3]);
}

glm::quat Transform::rotation() const {
    Refresh();
    return worldRot;
}

glm::vec3 Transform::eulerAngles() const {
    return Maths::EulerAngles(rotation());
}

glm::vec3 Transform::lossyScale() const {
    glm::vec3 scale = localScl;
    for (Transform* t = parentTransform; t; t = t->parentTransform)
        scale *= t->localScl;
    return scale;
}

void Transform::SetPosition(glm::vec3 value) {
    localPos = parentTransform ? parentTransform->InverseTransformPoint(value) : value;
    ++changes;
    MarkDirty();
}

void Transform::SetRotation(glm::quat value) {
    localRot = parentTransform ? glm::normalize(glm::inverse(parentTransform->rotation()) * value)
                               : glm::normalize(value);
    ++changes;
    MarkDirty();
}

void Transform::SetEulerAngles(glm::vec3 degrees) {
    SetRotation(Maths::Euler(degrees));
}

glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}

void Transform::SetForward(glm::vec3 direction) {
    SetRotation(Maths::LookRotation(direction));
}

void Transform::LookAt(glm::vec3 point, glm::vec3 worldUp) {
    glm::vec3 direction = point - position();
    if (glm::dot(direction, direction) < 1e-12f) return;
    SetRotation(Maths::LookRotation(direction, worldUp));
}

void Transform::Translate(glm::vec3 worldOffset) {
    SetPosition(position() + worldOffset);
}

const glm::mat4& Transform::localToWorldMatrix() const {
    Refresh();
    return world;
}

glm::mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 worldPoint) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(worldPoint, 1.0f));
}

glm::vec3 Transform::TransformDirection(glm::vec3 local) const {
    return rotation() * local;
}

glm::vec3 Transform::InverseTransformDirection(glm::vec3 worldDirection) const {
    return glm::inverse(rotation()) * worldDirection;
}

void Transform::MarkDirty() {
    if (dirty) return;  // descendants of a dirty transform are dirty already
    dirty = true;
    for (Transform* child : childList)
        child->MarkDirty();
}

void Transform::Refresh() const {
    if (!dirty) return;
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPos) * glm::mat4_cast(localRot) *
                      glm::scale(glm::mat4(1.0f), localScl);
    if (parentTransform) {
        world = parentTransform->localToWorldMatrix() * local;
        worldRot = glm::normalize(parentTransform->rotation() * localRot);
    } else {
        world = local;
        worldRot = localRot;
    }
    dirty = false;
}

}  // namespace cf
