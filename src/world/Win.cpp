/*
 * Completes the shared result screen for a won level with its button, the win effect and the load
 * that follows closing.
 */
#include "world/Win.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "flow/Game.h"
#include "organs/Effect.h"

namespace cf {

void Win::Next() {
    Press();
}

Transform* Win::buttonTransform() const {
    return next ? &next->transform() : nullptr;
}

void Win::Announce() {
    if (Effect* effect = Effect::active()) effect->Win();
}

void Win::Closed() {
    if (Game* game = Game::active()) game->Load(1);
}

}  // namespace cf
