#include "world/Win.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "flow/Game.h"

namespace cf {

void Win::Next() {
    Press();
}

Transform* Win::buttonTransform() const {
    return next ? &next->transform() : nullptr;
}

void Win::Closed() {
    if (Game* game = Game::active()) game->Load(1);
}

}  // namespace cf
