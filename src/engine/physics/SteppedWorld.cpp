#include "engine/physics/SteppedWorld.h"

#include <utility>

#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace cf {

SteppedWorld::SteppedWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                           btConstraintSolver* solver, btCollisionConfiguration* configuration,
                           std::function<void()> afterNarrowphase)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration),
      afterNarrowphase(std::move(afterNarrowphase)) {}

void SteppedWorld::addRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::addRigidBody(body);
    Sort(body);
}

void SteppedWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    Sort(body);
}

void SteppedWorld::removeRigidBody(btRigidBody* body) {
    kinematic.remove(body);
    unusual.remove(body);
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

void SteppedWorld::Sort(btRigidBody* body) {
    if (body->isStaticObject()) return;
    if (body->isKinematicObject()) kinematic.push_back(body);
    if (!Plain(*body)) unusual.push_back(body);
}

// The contacts are fresh and nothing has moved yet: the moment to read them and to sweep.
void SteppedWorld::performDiscreteCollisionDetection() {
    btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
    afterNarrowphase();
}

// With no gravity, Bullet would add a zero force to every body; every body takes the world's
// gravity when it is added and none is given one of its own.
bool SteppedWorld::Weightless() const {
    return m_gravity.isZero();
}

void SteppedWorld::applyGravity() {
    if (!Weightless()) btDiscreteDynamicsWorld::applyGravity();
}

// Nothing applies forces (pushes are changes of velocity), so the totals Bullet clears after the
// step are still the zeros it cleared them to the last time.
void SteppedWorld::clearForces() {
    if (!Weightless()) btDiscreteDynamicsWorld::clearForces();
}

void SteppedWorld::synchronizeMotionStates() {
    if (synchronizing) btDiscreteDynamicsWorld::synchronizeMotionStates();
}

// Done in the step's first walk (predictUnconstraintMotion), which comes next with the same time
// step: Bullet's own walks every collision object, resting triggers and scenery included, only
// to find the few kinematic bodies.
void SteppedWorld::saveKinematicState(btScalar) {}

// A plain body's next pose is the same turn a little further along, and unless some body sweeps
// ahead nothing reads that predicted pose before integrateTransforms works it out again after the
// solver: with only plain bodies, the step's first walk visits the kinematic ones alone, for the
// velocity they move with, from where they were to where the game put them. Anything else takes
// Bullet's way.
void SteppedWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < kinematic.size(); ++i)
        if (kinematic[i]->getActivationState() != ISLAND_SLEEPING)
            kinematic[i]->saveKinematicState(timeStep);
    sweeping = false;
    synchronizing = false;
    if (unusual.size() == 0) return;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody& body = *m_nonStaticRigidBodies[i];
        sweeping = sweeping || body.getCcdSquareMotionThreshold() != 0;
        synchronizing = synchronizing || body.getMotionState();
        if (body.isStaticOrKinematicObject() || Unturned(body)) continue;
        body.applyDamping(timeStep);
        body.predictIntegratedTransform(timeStep, body.getInterpolationWorldTransform());
    }
    if (!sweeping) return;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody& body = *m_nonStaticRigidBodies[i];
        if (!body.isStaticOrKinematicObject() && Unturned(body)) Predict(body, timeStep);
    }
}

void SteppedWorld::Predict(btRigidBody& body, btScalar timeStep) const {
    btTransform& predicted = body.getInterpolationWorldTransform();
    predicted.setBasis(body.getWorldTransform().getBasis());
    predicted.setOrigin(Ahead(body, timeStep));
}

// Of Bullet's look ahead nothing is left when no body sweeps ahead: the hit fractions it resets
// are reset again in integrateTransforms before anything reads them.
void SteppedWorld::createPredictiveContacts(btScalar timeStep) {
    releasePredictiveContacts();
    if (sweeping) btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
}

void SteppedWorld::integrateTransforms(btScalar timeStep) {
    if (sweeping || m_applySpeculativeContactRestitution) {
        btDiscreteDynamicsWorld::integrateTransforms(timeStep);
        return;
    }
    // Every body is plain unless one was sorted out as unusual: a crowd's bodies then skip the
    // look at their damping, inertia and motion state, which lie on lines of their own.
    const bool allPlain = unusual.size() == 0;
    // A body's interpolated pose and velocities and its hit fraction are read only where a body
    // sweeps ahead or has a motion state (neither is plain) or where bounds take in the way a
    // body went (continuous bounds): otherwise a crowd's bodies keep those two lines unfetched.
    const bool unread = allPlain && !getDispatchInfo().m_useContinuous;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody& body = *m_nonStaticRigidBodies[i];
        if (!unread) body.setHitFraction(1);
        if (!body.isActive() || body.isStaticOrKinematicObject()) continue;
        if (!allPlain && !Unturned(body)) {
            btTransform predicted;
            body.predictIntegratedTransform(timeStep, predicted);
            body.proceedToTransform(predicted);
            continue;
        }
        // What proceedToTransform does, but for the inertia: with none to turn, its world
        // tensor stays zero.
        btTransform pose(body.getWorldTransform().getBasis(), Ahead(body, timeStep));
        if (!unread) {
            body.setInterpolationWorldTransform(pose);
            body.setInterpolationLinearVelocity(body.getLinearVelocity());
            body.setInterpolationAngularVelocity(body.getAngularVelocity());
        }
        body.setWorldTransform(pose);
    }
}

// Moves along its velocity alone, and only in the step.
bool SteppedWorld::Plain(const btRigidBody& body) {
    return Unturned(body) && body.getCcdSquareMotionThreshold() == 0;
}

bool SteppedWorld::Unturned(const btRigidBody& body) {
    return body.getAngularVelocity().isZero() && body.getLinearDamping() == 0 &&
           body.getAngularDamping() == 0 && body.getInvInertiaDiagLocal().isZero() &&
           !body.getMotionState();
}

btVector3 SteppedWorld::Ahead(const btRigidBody& body, btScalar timeStep) {
    return body.getWorldTransform().getOrigin() + body.getLinearVelocity() * timeStep;
}

}  // namespace cf
