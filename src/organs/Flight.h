#pragma once

namespace cf {

class Transform;

// Where shots fly: under the level world, so that they move in world space apart from the weapon
// that fired them and go with the world when the level is torn down.
class Flight {
public:
    // Moves shot under the level object keeping its world position, at local scale 1. Without a
    // level (a weapon tried outside play) it flies at the scene's root.
    static void Launch(Transform& shot);
};

}  // namespace cf
