#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace cf {

class GameObject;

// Position, rotation and scale of one game object, relative to its parent. World values are
// computed on demand and cached until this transform or an ancestor changes.
//
// The cache is kept in three parts, each rebuilt only when read: the matrix's axes (rotation and
// scale), its origin (the world position) and the world rotation. A crowd's cells change their
// scale every frame and their bodies move every step, and most reads want one part: a breathing
// cell's position stays valid through its breath, and a moved body rebuilds only its origin.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner; }
    // Its object's liveness token, so a followed or aimed-at transform can be held by Handle.
    std::weak_ptr<const int> life() const;
    Transform* parent() const { return parentTransform; }
    // In the order they were made children.
    const std::vector<Transform*>& children() const {
        CloseUp();
        return childList;
    }
    int childCount() const { return static_cast<int>(childList.size() - gaps); }
    Transform* GetChild(int index) const { return children().at(index); }
    // Room for this many children, with as much again to spare when it must grow.
    void ReserveChildren(size_t count) {
        if (childList.capacity() < count) childList.reserve(2 * count);
    }
    // Makes this a child of newParent (nullptr: a root). With worldPositionStays the world
    // position, rotation and scale are kept; otherwise the local values are.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    bool IsChildOf(const Transform& ancestor) const;
    int GetSiblingIndex() const;
    // Goes up with every change of its local position, rotation, scale or parent, so a reader
    // that kept the count can tell that nothing here moved without reading the values again.
    // Ancestors count their own changes.
    uint32_t changeCount() const { return changes; }
    // The same, leaving out changes of scale: where this transform's own scale cannot move what
    // hangs on it (a collider at its centre), a breathing cell has not moved.
    uint32_t moveCount() const { return moves; }

    glm::vec3 localPosition() const { return localPos; }
    glm::quat localRotation() const { return localRot; }
    glm::vec3 localScale() const { return localScl; }
    glm::vec3 localEulerAngles() const;
    void SetLocalPosition(glm::vec3 value) {
        localPos = value;
        Moved(Origin);
    }
    void SetLocalRotation(glm::quat value);
    void SetLocalScale(glm::vec3 value) {
        localScl = value;
        ++changes;
        MarkDirty(Axes);
    }
    void SetLocalEulerAngles(glm::vec3 degrees);

    glm::vec3 position() const {
        if (stale & Origin) Refresh(Origin);
        return glm::vec3(world[3]);
    }
    glm::quat rotation() const {
        if (stale & Turn) Refresh(Turn);
        return worldRot;
    }
    glm::vec3 eulerAngles() const;
    glm::vec3 lossyScale() const;
    void SetPosition(glm::vec3 value);
    void SetRotation(glm::quat value);
    void SetEulerAngles(glm::vec3 degrees);

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;
    void SetForward(glm::vec3 direction);
    // Turns +Z towards the point, keeping +Y as close to worldUp as it can be.
    void LookAt(glm::vec3 point, glm::vec3 worldUp = {0, 1, 0});
    void Translate(glm::vec3 worldOffset);

    const glm::mat4& localToWorldMatrix() const {
        if (stale & (Axes | Origin)) Refresh(Axes | Origin);
        return world;
    }
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    glm::vec3 TransformDirection(glm::vec3 local) const;
    glm::vec3 InverseTransformDirection(glm::vec3 world) const;

private:
    friend class Scene;

    // The parts of the cache; a transform's descendants depend on all of its parts.
    enum Part : uint8_t { Axes = 1, Origin = 2, Turn = 4, All = 7 };

    // parts of this transform are out of date, and everything of its descendants.
    void MarkDirty(uint8_t parts) {
        stale |= parts;
        if (!descendantsStale) MarkDescendants();
    }
    // A change that moves what sits at the transform's centre, which a scale alone does not.
    void Moved(uint8_t parts) {
        ++changes;
        ++moves;
        MarkDirty(parts);
    }
    void MarkDescendants();
    // A child leaving empties its slot, and the list closes up the gaps, in order, when it is
    // next read or would have to grow: a crowd's parent does not shift every later sibling for
    // each enemy that goes.
    void AddChild(Transform& child);
    void RemoveChild(Transform& child);
    void CloseUp() const {
        if (gaps) CloseGaps();
    }
    void CloseGaps() const;
    void ForgetChildren() {
        childList.clear();
        gaps = 0;
    }
    void Refresh(uint8_t parts) const;
    void RefreshAxes() const;
    void RefreshOrigin() const;
    void RefreshTurn() const;

    // The first cache line of its object holds what the walks over a crowd read of every
    // transform in every step (the physics' chain walks, the breathing, the marking of
    // descendants): a crowd's cell costs one line there instead of two or three. Turns, read
    // and written by steering and by the sync of bodies alone, share the second.
    Transform* parentTransform = nullptr;
    glm::vec3 localScl{1.0f};
    uint32_t changes = 0;
    uint32_t moves = 0;
    // A part is stale in every descendant of a transform where it is stale: a refresh brings the
    // ancestors' parts up to date first, and a change marks every descendant wholly stale.
    mutable uint8_t stale = All;
    // Every descendant is wholly stale, so a change here has nothing to tell them: a breathing
    // cell does not visit its spikes every frame. Cleared when a child rebuilds a part.
    mutable bool descendantsStale = true;
    glm::vec3 localPos{0.0f};
    GameObject& owner;

    glm::quat localRot{1, 0, 0, 0};
    mutable glm::quat worldRot{1, 0, 0, 0};
    mutable uint32_t gaps = 0;
    mutable uint32_t slot = 0;                  // this one's place in its parent's list
    mutable std::vector<Transform*> childList;  // nullptr where a child left
    mutable glm::mat4 world{1.0f};
};

}  // namespace cf
