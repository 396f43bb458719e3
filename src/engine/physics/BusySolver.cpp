#include "engine/physics/BusySolver.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>

namespace cf {

namespace {

// The solver's own mark is the companion id, -1 outside a solve: a body acted on is marked for
// the moment between finding it and handing it over.
constexpr int actedOn = -2;

// Each body a contact or constraint of the batch acts on, scenery and kinematic bodies included.
template <class F>
void ActedOn(btPersistentManifold** manifolds, int numManifolds, btTypedConstraint** constraints,
             int numConstraints, F&& mark) {
    for (int i = 0; i < numManifolds; ++i) {
        mark(*manifolds[i]->getBody0());
        mark(*manifolds[i]->getBody1());
    }
    for (int i = 0; i < numConstraints; ++i) {
        mark(constraints[i]->getRigidBodyA());
        mark(constraints[i]->getRigidBodyB());
    }
}

void SetCompanion(const btCollisionObject& body, int id) {
    const_cast<btCollisionObject&>(body).setCompanionId(id);
}

}  // namespace

btScalar BusySolver::solveGroup(btCollisionObject** bodies, int numBodies,
                                btPersistentManifold** manifolds, int numManifolds,
                                btTypedConstraint** constraints, int numConstraints,
                                const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                                btDispatcher* dispatcher) {
    ActedOn(manifolds, numManifolds, constraints, numConstraints,
            [](const btCollisionObject& body) { SetCompanion(body, actedOn); });
    busy.resize(0);
    for (int i = 0; i < numBodies; ++i)
        if (bodies[i]->getCompanionId() == actedOn) busy.push_back(bodies[i]);
    // Scenery and kinematic bodies were marked too but are handed over by the manifolds alone,
    // which expect them unmarked.
    ActedOn(manifolds, numManifolds, constraints, numConstraints,
            [](const btCollisionObject& body) { SetCompanion(body, -1); });
    if (busy.size() == 0 && numManifolds == 0 && numConstraints == 0) return 0;
    return btSequentialImpulseConstraintSolver::solveGroup(
        busy.size() ? &busy[0] : nullptr, busy.size(), manifolds, numManifolds, constraints,
        numConstraints, info, debugDrawer, dispatcher);
}

void BusySolver::Reserve(int contacts) {
    busy.reserve(contacts);
    m_tmpSolverBodyPool.reserve(contacts);
    m_tmpSolverContactConstraintPool.reserve(contacts);
    m_tmpSolverContactFrictionConstraintPool.reserve(contacts);
    m_orderTmpConstraintPool.reserve(contacts);
    m_orderFrictionConstraintPool.reserve(contacts);
}

}  // namespace cf
