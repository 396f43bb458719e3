#pragma once

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <LinearMath/btAlignedObjectArray.h>

namespace cf {

// Bullet's sequential impulse solver, given only the bodies that something in the batch acts on.
// Bullet hands it every awake body, each island of one as well; a crowd's enemies meet each
// other on the grid, not in Bullet, so most of them touch nothing here, and setting up and
// writing back a body with no contact or constraint costs two walks over its memory for a
// velocity that comes back unchanged. The solver's work on the rest is the same, in the same
// order.
class BusySolver final : public btSequentialImpulseConstraintSolver {
public:
    btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                        btDispatcher* dispatcher) override;
    // Its working lists grow to the busiest step's bodies and contacts and keep that room: made
    // ahead for a level's limits, the crowd's first press on the creature allocates nothing.
    void Reserve(int contacts);

private:
    btAlignedObjectArray<btCollisionObject*> busy;
};

}  // namespace cf
