#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"

namespace cf {

namespace {

btVector3 Planar(glm::vec3 v) {
    return {v.x, 0, v.z};
}

constexpr float minimumMass = 1e-4f;

}  // namespace

Rigidbody::Rigidbody()
    // A dynamic tree pays off for compounds of hundreds of children; creatures have a few to a
    // few dozen cells, which a plain list tests faster.
    : compound(std::make_unique<btCompoundShape>(false)) {
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, compound.get(), btVector3(0, 0, 0));
    body = std::make_unique<btRigidBody>(info);
    body->setLinearFactor(btVector3(1, 0, 1));
    body->setAngularFactor(0);
    body->setActivationState(DISABLE_DEACTIVATION);
    // Creatures never turn from physics, so the gyroscopic term is wasted work.
    body->setFlags(body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
}

Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() {
    scene().system<Physics>().Add(*this);
}

void Rigidbody::OnDisable() {
    if (slot >= 0) scene().system<Physics>().Remove(*this);
}

glm::vec3 Rigidbody::velocity() const {
    const btVector3& v = body->getLinearVelocity();
    return {v.x(), v.y(), v.z()};
}

void Rigidbody::SetVelocity(glm::vec3 value) {
    body->setLinearVelocity(Planar(value));
}

void Rigidbody::AddForce(glm::vec3 impulse) {
    // The mass field rather than Bullet's copy of it, which is refreshed only at the next step.
    if (isKinematic) return;
    body->setLinearVelocity(body->getLinearVelocity() + Planar(impulse) / EffectiveMass());
}

float Rigidbody::EffectiveMass() const {
    return std::max(mass, minimumMass);
}

}  // namespace cf
