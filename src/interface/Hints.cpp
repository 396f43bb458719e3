#include "interface/Hints.h"

#include <glm/geometric.hpp>

#include "creatures/Player.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "flow/Data.h"
#include "flow/Game.h"
#include "interface/Control.h"
#include "interface/Scheme.h"
#include "world/Banner.h"

namespace cf {

void Hints::Update() {
    Game* game = Game::active();
    if (!game) return;
    // Control sees the pointer only when no button holds it: a held pointer in the open build
    // mode is a finger drawing on the ground.
    // Both step aside while the game stands still under a panel (settings, a choice).
    const bool running = time().timeScale > 0;
    const Scheme* scheme = game->scheme;
    const bool building = scheme && scheme->enabled() && running;
    Follow(draw, drawn, building, building && Control::stay);
    // In the fight, running (not paused by a choice) with the stick away from its centre.
    const Player* player = game->player.get();
    const bool fighting = player && player->enabled() && running;
    Follow(move, moved, fighting, fighting && glm::length(Control::direction) > 0);
}

void Hints::Follow(Banner* banner, int bit, bool wanted, bool finished) {
    if (!banner) return;
    const int done = Data::hints();
    if (finished && !(done & bit)) Data::SetHints(done | bit);
    if (wanted && !(Data::hints() & bit))
        banner->Show();
    else
        banner->Hide();
}

}  // namespace cf
