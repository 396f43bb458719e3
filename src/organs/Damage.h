#pragma once

#include "engine/core/Component.h"

namespace cf {

class Weapon;

// Sits on the object that carries a weapon's trigger volume and forwards what enters it.
class Damage : public Component {
public:
    // Set on the template.
    Weapon* weapon = nullptr;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace cf
