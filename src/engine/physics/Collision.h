#pragma once

#include <vector>

#include "engine/physics/ContactPoint.h"

namespace cf {

class Collider;
class GameObject;
class Rigidbody;

// What OnCollisionEnter receives: one begun touch between two colliders, seen from the one whose
// handler runs. Pointers are valid during the call; hold a Handle to keep anything longer.
struct Collision {
    Collider* collider = nullptr;        // the other collider
    Rigidbody* rigidbody = nullptr;      // the other collider's body, or none for scenery
    GameObject* gameObject = nullptr;    // the other collider's object
    std::vector<ContactPoint> contacts;  // deepest first; never empty

    const ContactPoint& GetContact(int index) const { return contacts.at(index); }
    int contactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace cf
