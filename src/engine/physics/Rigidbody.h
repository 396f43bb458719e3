#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

class btCompoundShape;
class btRigidBody;

namespace cf {

// A creature's body: a dynamic Bullet body that moves on the ground plane (no vertical motion,
// no turning from hits, never asleep). Its shape is a compound of the solid colliders in its
// object's hierarchy down to the next Rigidbody; the physics system keeps that compound in step
// with the colliders' transforms. Game code steers it by velocity and impulses. Moving its
// transform teleports it (keeping its velocity); after every step the transform takes the
// body's position. Rotation stays with the transform. Fields are read at every step: all that
// the walks over a crowd's bodies read or write of it lies in its first cache line.
class alignas(64) Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1;  // impulses divide by it; values below 1e-4 count as 1e-4
    // Linear damping per second, applied each step as v *= max(0, 1 - drag * dt): a drag of 5
    // halves a push in a tenth of a second, 1 / dt or more stops the body in one step.
    float drag = 0;
    // Moved only by its transform; pushes dynamic bodies and is never pushed.
    bool isKinematic = false;

private:
    float crowdHold = 0;  // written by the separation in every step, read by the walker

public:
    void OnEnable() override;
    void OnDisable() override;

    glm::vec3 velocity() const;
    // The vertical component is dropped: bodies stay on the ground plane.
    void SetVelocity(glm::vec3 value);
    // An instant change of momentum: velocity += impulse / mass, vertical component dropped.
    // Kinematic bodies ignore it.
    void AddForce(glm::vec3 impulse);
    // The share of its last step that the crowd ahead of it pushed it back by: about 1 or more
    // for a walker stuck in a jam, 0 for one that walks free or is only pushed along.
    float heldByCrowd() const { return crowdHold; }

private:
    friend class Physics;

    float EffectiveMass() const;

    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    int slot = -1;  // index in the physics system's table while in the world
};

}  // namespace cf
