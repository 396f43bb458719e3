#pragma once

#include <functional>

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

namespace cf {

// Bullet's world as the game's bodies use it: planar bodies that never turn from physics, never
// sleep, have no motion state, no Bullet damping, no forces and no gravity (drag and impulses are
// changes of velocity made by the game). Bullet walks every moving body about ten times a step;
// a big crowd's bodies no longer stay in the caches between two walks, so each walk that has
// nothing to do for them is left out or folded into another. Any body outside those rules
// (turning, damped, sweeping ahead, with a motion state) takes Bullet's own way, and so does a
// world given gravity. Bodies are sorted as they are added: one that becomes kinematic or
// unusual in any of those ways is removed and added again, as Bullet itself expects.
class SteppedWorld final : public btDiscreteDynamicsWorld {
public:
    SteppedWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                 btConstraintSolver* solver, btCollisionConfiguration* configuration,
                 std::function<void()> afterNarrowphase);

    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;
    void performDiscreteCollisionDetection() override;
    void applyGravity() override;
    void clearForces() override;
    void synchronizeMotionStates() override;

protected:
    void saveKinematicState(btScalar timeStep) override;
    void predictUnconstraintMotion(btScalar timeStep) override;
    void createPredictiveContacts(btScalar timeStep) override;
    void integrateTransforms(btScalar timeStep) override;

private:
    bool Weightless() const;
    static bool Plain(const btRigidBody& body);
    static bool Unturned(const btRigidBody& body);
    void Sort(btRigidBody* body);
    static btVector3 Ahead(const btRigidBody& body, btScalar timeStep);
    void Predict(btRigidBody& body, btScalar timeStep) const;

    std::function<void()> afterNarrowphase;
    btAlignedObjectArray<btRigidBody*> kinematic;
    // Moving bodies that are not plain: while there is none, the step's first walk need not look
    // at every body.
    btAlignedObjectArray<btRigidBody*> unusual;
    // Found in the step's first walk: some body sweeps ahead (a motion threshold for continuous
    // collision), so every body's predicted pose is needed and Bullet's look ahead runs.
    bool sweeping = false;
    // Some body has a motion state, which Bullet keeps in step with the body.
    bool synchronizing = false;
};

}  // namespace cf
