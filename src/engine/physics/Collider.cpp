/*
 * Enters a collider into the scene's physics system, takes it out again, and finds the body it
 * belongs to.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace cf {

void Collider::OnEnable() {
    scene().system<Physics>().Add(*this);
}

void Collider::OnDisable() {
    if (slot >= 0) scene().system<Physics>().Remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // In the world the stored body answers without a search; otherwise the walk upwards passes
    // over a disabled Rigidbody and goes on.
    if (slot >= 0) return body;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Rigidbody* found = t->gameObject().GetComponent<Rigidbody>())
            if (found->isActiveAndEnabled()) return found;
    return nullptr;
}

int Collider::layer() const {
    return gameObject().layer;
}

}  // namespace cf
