#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/runner/Options.h"
#include "interface/UpgradeType.h"

namespace cf {

class ScriptPlayer;
class Session;

// What the creature goes into the fight with: the cells it draws on the build grid, the opening
// level-ups and the organs it is then given, as the upgrade screen would give them.
struct Loadout {
    std::string name;
    // Script lines that draw the body; each cell next to one drawn before it.
    std::string body;
    // The body size bought beforehand; 0 keeps the saved size.
    int cells = 0;
    // The opening level-ups: take the first kind offered, or decline them.
    bool takeOpening = true;
    std::vector<UpgradeType> upgrades;

    // Three cells in a row with three swords.
    static Loadout Swords();
    // Thirteen cells with one of each weapon and two of each improvement.
    static Loadout Arsenal();
};

// The whole game headless, one frame at a time: the creature, kept alive and out of the upgrade
// screen, in the middle of a level at the given location index. With no crowd given, the level's
// own timer brings a new enemy every frame, so the crowd stays at the location's limit while the
// weapons cut into it. With a crowd given, the timer is held and forced spawns keep exactly that
// many enemies alive, beyond the limit if need be, each kill replaced by its kind. The stick walks
// the creature round a circle and once a second every core on the ground flies in.
class FightScene {
public:
    FightScene(int locationIndex, Loadout loadout, int crowd = 0);
    ~FightScene();

    // Builds the body, starts the level and fills the crowd; false if any of that failed.
    bool Ready();
    void Step();
    // The creature's health runs out by one hit, as a crowd's bite would end it: every cell
    // bursts with the crowd listening and the loss screen opens; then the frame ends.
    void Lose();

    int Enemies() const;
    int Cores() const;
    const Loadout& loadout() const { return kit; }

private:
    void Steer();
    void Refill();
    void Fill();
    bool Equip();
    template <class F>
    bool Until(F done, float seconds);

    Loadout kit;
    int crowd;
    Options options;
    std::unique_ptr<Session> session;
    std::unique_ptr<ScriptPlayer> runner;
    bool steering = false;
    long steps = 0;
    long spawned = 0;
    // Per enemy kind of the location: how many the opening crowd had, and how many live now.
    std::vector<int> mix;
    std::vector<int> live;
};

}  // namespace cf
