#pragma once

#include "organs/Bow.h"

namespace cf {

// The bow of enemy archers: it does not turn, shoots one arrow per shot and reloads only in a run
// that has a target, growing back with its new arrow. Its creature is the enemy that carries it,
// set on the template; nothing calls Use on it.
class EnemyBow : public Bow {
public:
    void Shoot() override;

private:
    // The cell the shot under way was aimed at.
    Handle<Cell> aim;
};

}  // namespace cf
