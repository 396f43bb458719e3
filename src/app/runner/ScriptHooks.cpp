/*
 * Registers two script commands that act directly on the active Game. Each handler checks its
 * arguments first, then follows the pointers from the game to the object it needs. A failed check
 * calls Fail, which throws, so the code after it can use the pointer without testing again.
 */
#include "app/runner/ScriptHooks.h"

#include "app/runner/ScriptPlayer.h"
#include "creatures/Player.h"
#include "engine/ui/Canvas.h"
#include "flow/Game.h"
#include "interface/Upgrade.h"

namespace cf {

namespace {

void Immortal(ScriptPlayer& player, const Script::Line& line) {
    player.ExpectArgs(line, 1, "immortal on|off");
    const std::string& value = line.args[0];
    if (value != "on" && value != "off") player.Fail(line, "usage: immortal on|off");
    Game* game = Game::active();
    Player* creature = game ? game->player.get() : nullptr;
    if (!creature) player.Fail(line, "there is no creature to make immortal");
    // Anything but `on` and `off` was rejected above, so a false comparison here means `off`.
    creature->immortal = value == "on";
}

void Decline(ScriptPlayer& player, const Script::Line& line) {
    player.ExpectArgs(line, 0, "decline");
    Game* game = Game::active();
    Upgrade* upgrade = game ? game->upgrade : nullptr;
    // Taking input: shown and grown in, as a press would need.
    if (!upgrade || !upgrade->canvas || !upgrade->canvas->enabled() || !upgrade->enabled())
        player.Fail(line, "the upgrade screen is not taking input");
    upgrade->Hide();
}

}  // namespace

void ScriptHooks::AddTo(ScriptPlayer& player) {
    player.Add("immortal", Immortal);
    player.Add("decline", Decline);
}

}  // namespace cf
