#pragma once

#include <vector>

#include "engine/core/Template.h"

namespace cf {

// The shots the weapons take from the pool: the player's and the enemy archers' arrows, the
// electro's lightning and the cannon's grenade. Each waits with its volume and trail off; its
// weapon switches them on when it fires.
class ProjectileTemplates {
public:
    // The player's bows: white shafts with green fletching and a white streak. Pool id "Arrow".
    static Template Arrow();
    // The archers' bows: dark shafts with red tips and a red streak, slower and shorter than the
    // player's so a walking creature can step out of their way. Pool id "EnemyArrow".
    static Template EnemyArrow();
    // A cyan-white spark with a long cyan streak: the zig-zag shows in its trail.
    static Template Lightning();
    // A dark shell with a glowing fuse and an orange streak; its volume is the blast.
    static Template Grenade();

    static std::vector<Template> All();
};

}  // namespace cf
