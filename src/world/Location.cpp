#include "world/Location.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "flow/Data.h"
#include "flow/Game.h"
#include "world/Info.h"

namespace cf {

int Location::maxExperience() const {
    // Widened: a hand-edited location index must not overflow on its way to the cap.
    return static_cast<int>(std::min<long long>(Data::location() * 25LL + 150, 1000));
}

void Location::KillEnemies() {}

void Location::CollectCores() {}

void Location::Destroy() {
    Clear();
    scene().Destroy(gameObject());
}

void Location::Clear() {
    experience = 0;
    if (Game* game = Game::active(); game && game->info) game->info->SetBoss(0, maxExperience());
}

}  // namespace cf
