#include "interface/KeyControls.h"

#include "creatures/Player.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "flow/Game.h"
#include "interface/Control.h"
#include "interface/Settings.h"

namespace cf {

void KeyControls::Update() {
    Game* game = Game::active();
    if (!game) return;
    PauseKeys(*game);
}

bool KeyControls::Pressed(const char* key, const char* padButton) const {
    const Input& input = scene().system<Input>();
    return (key && input.GetKeyDown(key)) || (padButton && input.GetPadButtonDown(padButton));
}

bool KeyControls::PauseKeys(Game& game) {
    Settings* settings = game.settings;
    if (!settings || !settings->canvas) return false;
    if (settings->canvas->enabled()) {
        // Hide waits for the panel to be fully open, as its button does.
        if (!Pressed("escape", "start") && !Pressed(nullptr, "b")) return false;
        settings->Hide();
        return true;
    }
    // The stick is shown exactly while the fight runs: not in the build phase, under a choice
    // or after the level's end.
    const Control* control = Control::active();
    const bool fighting = control && control->stick() && game.player && game.player->enabled();
    if (!fighting || !Pressed("escape", "start")) return false;
    settings->Show();
    return true;
}

}  // namespace cf
