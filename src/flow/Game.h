#pragma once

#include <array>
#include <bitset>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/tween/Tween.h"

namespace cf {

class Fail;
class Info;
class Location;
class Player;
class Scheme;
class Settings;
class Upgrade;
class Win;

// What can hold the game still. Each holds it at most once; the game runs again only when the
// last one lets go.
enum class PauseHolder { Upgrade, Settings, Cheats, Fail };

// The one controller of a level's phases: it creates the player's creature and the level's world
// for every build phase, switches to play, ends the level won or lost and tears it all down
// before the next build phase. It also owns the game speed and pausing, done by ramping the
// engine's time scale, and the frame counter that frame-indexed animations read.
//
// The screens are named cf::Scheme, cf::Win and cf::Fail inside the class, where Scheme(), Win()
// and Fail() are the phase operations.
class Game : public Component {
public:
    // The speeds of the settings panel, indexed by the saved "Speed".
    static constexpr std::array<float, 3> timeScales = {1.0f, 1.5f, 2.0f};
    static constexpr int frameRate = 60;
    // Game time since start × 60, rounded: stands still while paused, runs faster at speed.
    static int frame;

    static Game* active();

    void Awake() override;
    void Start() override;
    void Update() override;

    // Takes effect at the next Unpause; the engine's time scale is left alone until then.
    void SetSpeed(int speed);
    void Scheme();
    void Play();
    void Win();
    void Fail();
    void Retry();
    void Load(int delta);
    void ResetProgress();
    // Both ramps run on unscaled time and start from their fixed end points, not from the
    // current scale: a Pause during an Unpause first jumps back to the full speed. Several
    // screens may hold the game still at once (a choice under the developer panel, a loss under
    // the choice): only the first hold ramps down (the loss always takes its own ramp), and only
    // the last one let go ramps up again, so no screen's close runs the game under another.
    void Pause(float duration, PauseHolder holder);
    void Unpause(float duration, PauseHolder holder);
    // The teardown of a level: what Retry and Load do before the next build phase. Public for
    // a content reload, which must restock the pool between the two.
    void Clear();

    // Set in the scene.
    Info* info = nullptr;
    cf::Settings* settings = nullptr;
    Upgrade* upgrade = nullptr;
    cf::Scheme* scheme = nullptr;
    cf::Fail* fail = nullptr;
    cf::Win* win = nullptr;
    // The level worlds in order; must not be empty.
    std::vector<Template> locationPrefabs;
    Template playerPrefab;

    // Set by the code; empty between a teardown and the next build phase, which follows at the
    // end of the frame.
    Handle<Location> location;
    Handle<Player> player;
    // The ramp now moving the engine's time scale; dead when none is.
    Tween timeScaler;
    int locationIndex = 0;
    float timeScale = 1;

private:
    // The screens of the level close without their buttons' effects, and their holds go.
    void CloseLevelScreens();
    void Resume(float duration);
    void Ramp(float from, float to, float duration);
    void WinSequence();
    void HideStick();
    // The next build phase, made once this frame's teardown has gone.
    void SchemeOnceCleared();

    std::bitset<4> holds;
    bool schemePending = false;
};

}  // namespace cf
