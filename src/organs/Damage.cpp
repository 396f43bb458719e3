/*
 * Passes each collider that enters to the weapon, if set.
 */
#include "organs/Damage.h"

#include "organs/Weapon.h"

namespace cf {

void Damage::OnTriggerEnter(Collider& other) {
    if (weapon) weapon->OnDamage(other);
}

}  // namespace cf
