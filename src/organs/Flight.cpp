/*
 * Moves a shot out of its weapon's hierarchy into the level's; no active game counts as no level.
 */
#include "organs/Flight.h"

#include "engine/core/GameObject.h"
#include "flow/Game.h"
#include "world/Location.h"

namespace cf {

void Flight::Launch(Transform& shot) {
    Game* game = Game::active();
    Location* level = game ? game->location.get() : nullptr;
    shot.SetParent(level ? &level->transform() : nullptr, true);
    shot.SetLocalScale(glm::vec3(1));
}

}  // namespace cf
