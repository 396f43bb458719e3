/*
 * Supplies the result screen's steps for a lost level: the button goes to Press, Announce plays
 * the effect and writes the hint, and Closed has the active game retry.
 */
#include "world/Fail.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "flow/Data.h"
#include "flow/Game.h"
#include "interface/Scheme.h"
#include "organs/Effect.h"
#include "world/L10n.h"

namespace cf {

void Fail::Retry() {
    Press();
}

Transform* Fail::buttonTransform() const {
    return retry ? &retry->transform() : nullptr;
}

std::string Fail::Hint() {
    Game* game = Game::active();
    // Money equal to the cost is enough; without a game or a scheme the hint is to keep moving.
    const bool affordable = game && game->scheme && Data::money() >= game->scheme->cost();
    return L10n::T(affordable ? "Buy a cell: a bigger creature lasts longer"
                              : "Keep moving: enemies hurt when they touch you");
}

void Fail::Announce() {
    if (Effect* effect = Effect::active()) effect->Fail();
    if (hint) hint->SetText(Hint());
}

void Fail::Closed() {
    if (Game* game = Game::active()) game->Retry();
}

}  // namespace cf
