/*
 * Keeps a node's local position, rotation and scale, and derives its world matrix and world
 * rotation from them along the parent chain. Setters given world values convert them through the
 * parent into local ones; a change then marks the affected parts stale here and everything stale
 * below. Reads run the other way, climbing to bring stale ancestors up to date before rebuilding
 * the part asked for. Even const reads write this cache, in ancestors too, so concurrent reads of
 * one hierarchy need outside locking.
 */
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
    // Read before relinking: stale values and lossyScale are worked out through the current parent
    // links.
    glm::vec3 keepPosition = position();
    glm::quat keepRotation = rotation();
    glm::vec3 keepScale = lossyScale();
    if (parentTransform) parentTransform->RemoveChild(*this);
    parentTransform = newParent;
    // With worldPositionStays, SetPosition counts again, so one call can add two; readers should
    // compare counts only for being different.
    ++changes;
    ++moves;
    if (newParent) newParent->AddChild(*this);
    if (worldPositionStays) {
        glm::vec3 parentScale = newParent ? newParent->lossyScale() : glm::vec3(1.0f);
        // A world scale of 6 under a parent scale of 2 becomes a local 3. A zero parent scale
        // cannot be divided out, so the world figure is kept as the local one.
        for (int i = 0; i < 3; ++i)
            localScl[i] = parentScale[i] != 0.0f ? keepScale[i] / parentScale[i] : keepScale[i];
        localRot = newParent ? glm::normalize(glm::inverse(newParent->rotation()) * keepRotation)
                             : keepRotation;
        MarkDirty(All);
        SetPosition(keepPosition);
    }
    MarkDirty(All);
    owner.OnParentChanged();
}

// A transform counts as its own child here, which callers must allow for.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parentTransform)
        if (t == &ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parentTransform) return 0;
    // A slot is an index only without gaps: when A leaves A, B, C, B still has slot 1 until this
    // makes it 0.
    parentTransform->CloseUp();
    return static_cast<int>(slot);
}

void Transform::AddChild(Transform& child) {
    // Gaps are closed before the list would grow, so it takes no more room than without them.
    if (childList.size() == childList.capacity()) CloseUp();
    child.slot = static_cast<uint32_t>(childList.size());
    childList.push_back(&child);
}

void Transform::RemoveChild(Transform& child) {
    // Relies on child.slot being its exact place in this list, which AddChild and CloseGaps
    // maintain.
    childList[child.slot] = nullptr;
    ++gaps;
    // The pool takes back last what it gave out last: such a leave costs nothing to close.
    while (!childList.empty() && !childList.back()) {
        childList.pop_back();
        --gaps;
    }
}

void Transform::CloseGaps() const {
    size_t kept = 0;
    for (Transform* child : childList) {
        if (!child) continue;
        child->slot = static_cast<uint32_t>(kept);
        // Writing during the loop is fine because kept never passes the element being read.
        childList[kept++] = child;
    }
    childList.resize(kept);
    gaps = 0;
}

glm::vec3 Transform::localEulerAngles() const {
    return Maths::EulerAngles(localRot);
}

void Transform::SetLocalRotation(glm::quat value) {
    localRot = glm::normalize(value);
    Moved(Axes | Turn);
}

void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
    SetLocalRotation(Maths::Euler(degrees));
}

glm::vec3 Transform::eulerAngles() const {
    return Maths::EulerAngles(rotation());
}

// Multiplies component by component and ignores rotations, so under a turned, unevenly scaled
// parent it differs from the lengths of the matrix's axes.
glm::vec3 Transform::lossyScale() const {
    glm::vec3 scale = localScl;
    for (Transform* t = parentTransform; t; t = t->parentTransform)
        scale *= t->localScl;
    return scale;
}

void Transform::SetPosition(glm::vec3 value) {
    localPos = parentTransform ? parentTransform->InverseTransformPoint(value) : value;
    Moved(Origin);
}

void Transform::SetRotation(glm::quat value) {
    localRot = parentTransform ? glm::normalize(glm::inverse(parentTransform->rotation()) * value)
                               : glm::normalize(value);
    Moved(Axes | Turn);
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
    // Closer than 1e-6 units there is no usable direction, so the rotation stays as it was.
    if (glm::dot(direction, direction) < 1e-12f) return;
    SetRotation(Maths::LookRotation(direction, worldUp));
}

void Transform::Translate(glm::vec3 worldOffset) {
    SetPosition(position() + worldOffset);
}

// Inverted afresh on each call, so keep the result when converting many points. An inverse exists
// only if no scale along the chain has a zero component.
glm::mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 worldPoint) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(worldPoint, 1.0f));
}

// Applies rotation only, so the vector keeps its length whatever the scales are.
glm::vec3 Transform::TransformDirection(glm::vec3 local) const {
    return rotation() * local;
}

glm::vec3 Transform::InverseTransformDirection(glm::vec3 worldDirection) const {
    return glm::inverse(rotation()) * worldDirection;
}

void Transform::MarkDescendants() {
    for (Transform* child : childList) {
        if (!child) continue;
        // Set before the flag is tested, because a child whose descendants are all stale may
        // itself have been read and be fresh.
        child->stale = All;
        if (!child->descendantsStale) child->MarkDescendants();
    }
    descendantsStale = true;
}

void Transform::Refresh(uint8_t parts) const {
    // With stale 7 and parts 3, Axes and Origin are rebuilt and Turn stays stale for a later read.
    const uint8_t due = stale & parts;
    if (due & Axes) RefreshAxes();
    if (due & Origin) RefreshOrigin();
    if (due & Turn) RefreshTurn();
}

// The matrix is parent * translate * rotate * scale. Its parts are built from the columns of those
// factors with the same sums the full 4x4 products make, leaving out the terms that multiply by the
// identity's zeros: the results are the full products' (a zero may differ in its sign).
void Transform::RefreshAxes() const {
    const glm::mat3 turn = glm::mat3_cast(localRot);
    const glm::vec3 local[3] = {turn[0] * localScl.x, turn[1] * localScl.y, turn[2] * localScl.z};
    if (parentTransform) {
        parentTransform->Refresh(Axes);
        // This child is about to hold a fresh part. If the flag stayed set, the parent's next
        // change would skip MarkDescendants and leave old axes here.
        parentTransform->descendantsStale = false;
        const glm::mat4& up = parentTransform->world;
        for (int c = 0; c < 3; ++c)
            world[c] = glm::vec4(glm::vec3(up[0]) * local[c].x + glm::vec3(up[1]) * local[c].y +
                                     glm::vec3(up[2]) * local[c].z,
                                 0.0f);
    } else {
        for (int c = 0; c < 3; ++c)
            world[c] = glm::vec4(local[c], 0.0f);
    }
    stale &= ~Axes;
}

void Transform::RefreshOrigin() const {
    if (parentTransform) {
        // Needs the parent's axes as well as its origin, but none of this transform's own: a
        // parent at x 10 with scale 2 puts a local x of 3 at 16.
        const glm::mat4& up = parentTransform->localToWorldMatrix();
        parentTransform->descendantsStale = false;
        world[3] = glm::vec4(glm::vec3(up[0]) * localPos.x + glm::vec3(up[1]) * localPos.y +
                                 glm::vec3(up[2]) * localPos.z + glm::vec3(up[3]),
                             1.0f);
    } else {
        world[3] = glm::vec4(localPos, 1.0f);
    }
    stale &= ~Origin;
}

void Transform::RefreshTurn() const {
    if (parentTransform) {
        // Normalizing at each level stops rounding errors from building up down a deep chain.
        worldRot = glm::normalize(parentTransform->rotation() * localRot);
        parentTransform->descendantsStale = false;
    } else {
        worldRot = localRot;
    }
    stale &= ~Turn;
}

}  // namespace cf
