#pragma once

#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

class btCollisionShape;

namespace cf {

class Physics;
class Rigidbody;

// A collision volume on a game object; the physics system owns its Bullet side. A solid collider
// under a Rigidbody is a child of that body's compound shape; every other collider (triggers,
// scenery) is a collision object of its own, moved from its transform every step. A trigger
// never pushes: it reports OnTriggerEnter and OnTriggerExit. The volume follows its object's
// world scale. It is in the world while enabled and active; switched off it leaves, and its
// overlaps are forgotten without OnTriggerExit.
//
// The sync reads a collider in every step: it starts on a cache line, and its fields end four
// bytes short of the line, so that a ball's radius, the one field of its own, shares it too.
class alignas(64) Collider : public Component {
public:
    bool isTrigger = false;
    glm::vec3 center{0.0f};  // offset in the object's local space

    void OnEnable() override;
    void OnDisable() override;

    // The body this collider belongs to: the nearest enabled Rigidbody on its object or above.
    Rigidbody* attachedRigidbody() const;
    int layer() const;
    // Unique among the scene's colliders; given the first time the collider enters the world
    // (0 before that) and kept across switching off and on.
    uint32_t id() const { return serial; }

protected:
    // Shapes never shrink below this (world units): Bullet's GJK degenerates on zero extents,
    // and shots shrink to scale 0 as they vanish.
    static constexpr float minimumSize = 1e-4f;

    // The shape's dimensions in world units under the given world scale (what each kind needs,
    // up to four numbers). The physics system rebuilds the shape when they change.
    virtual glm::vec4 WorldSize(glm::vec3 scale) const = 0;
    virtual std::unique_ptr<btCollisionShape> MakeShape(glm::vec4 size) const = 0;
    // Changes an existing shape in place where the kind can; false asks for a rebuild.
    virtual bool Resize(btCollisionShape&, glm::vec4) const { return false; }
    // Half the shape's thinnest extent: a trigger moving further in one step is swept.
    virtual float Thickness(glm::vec4 size) const = 0;

private:
    friend class Physics;

    int slot = -1;              // index in the physics system's table while in the world
    Rigidbody* body = nullptr;  // while in the world
    uint32_t serial = 0;
};

}  // namespace cf
