#include "world/Fail.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "flow/Game.h"

namespace cf {

void Fail::Retry() {
    Press();
}

Transform* Fail::buttonTransform() const {
    return retry ? &retry->transform() : nullptr;
}

void Fail::Closed() {
    if (Game* game = Game::active()) game->Retry();
}

}  // namespace cf
