#include "support/FightScene.h"

#include <algorithm>
#include <cmath>

#include "app/runner/Script.h"
#include "app/runner/ScriptPlayer.h"
#include "app/runner/Session.h"
#include "creatures/Cell.h"
#include "creatures/Health.h"
#include "creatures/Player.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "flow/Data.h"
#include "flow/Game.h"
#include "interface/Scheme.h"
#include "interface/Upgrade.h"
#include "world/Enemy.h"
#include "world/Location.h"

namespace cf {

namespace {

constexpr float pi = 3.14159265f;
// Successive forced spawns this far apart round the circle never line up.
constexpr float goldenAngle = 2.39996323f;
// Ground each enemy of the opening crowd gets: about twice what a three-cell enemy covers, so
// they start apart and close in as they walk.
constexpr float groundPerEnemy = 6;
constexpr float clearRadius = 10;

template <class S>
bool Shown(const S& screen) {
    return screen.canvas && screen.canvas->enabled() && screen.enabled();
}

// As the upgrade screen does: the level first, then the organ.
void Take(UpgradeType kind) {
    Game& game = *Game::active();
    ++game.upgrade->levels[static_cast<int>(kind)];
    game.player->Upgrade(kind, false);
}

// A full boss bar would bring the boss and stop the timer: the crowd would thin out.
void HoldBossBack() {
    Game::active()->location->experience = 0;
}

}  // namespace

Loadout Loadout::Swords() {
    return {"three swords",
            "draw 0 0\ndraw 0.95 0\ndraw 1.9 0",
            0,
            true,
            {UpgradeType::Sword, UpgradeType::Sword, UpgradeType::Sword}};
}

Loadout Loadout::Arsenal() {
    Loadout kit{"every weapon and two of each improvement",
                // Twelve top places round a centre cell, for two improvements of each kind.
                "draw 0 0\ndraw 0.95 0\ndraw -0.95 0\ndraw 0.475 0.82\ndraw -0.475 0.82\n"
                "draw 0.475 -0.82\ndraw -0.475 -0.82\ndraw 1.9 0\ndraw -1.9 0\ndraw 1.425 0.82\n"
                "draw -1.425 0.82\ndraw 1.425 -0.82\ndraw -1.425 -0.82",
                13,
                false,
                {UpgradeType::Sword, UpgradeType::Bow, UpgradeType::Shield, UpgradeType::Electro,
                 UpgradeType::Cannon}};
    for (int round = 0; round < 2; ++round)
        for (UpgradeType kind :
             {UpgradeType::MultiShot, UpgradeType::ThroughShot, UpgradeType::MultiShock,
              UpgradeType::ShieldWidth, UpgradeType::ExplosionRadius, UpgradeType::SwordLength})
            kit.upgrades.push_back(kind);
    return kit;
}

FightScene::FightScene(int locationIndex, Loadout loadout, int crowd)
    : kit(std::move(loadout)), crowd(crowd) {
    options.headless = true;
    options.seed = 1;
    session = std::make_unique<Session>(options);
    Data::SetLocation(locationIndex);
    if (kit.cells > 0) Data::SetSize(kit.cells);
    runner = std::make_unique<ScriptPlayer>(*session, -1);
}

FightScene::~FightScene() = default;

bool FightScene::Ready() {
    Game& game = *Game::active();
    if (!Until([&] { return Shown(*game.scheme); }, 5)) return false;
    runner->Run(Script::Parse(kit.body, "bench"));
    session->scene().system<Input>().SetPointer(PointerAction::Up);
    runner->RunFrames(6);
    game.scheme->Play();
    for (int choice = 0; choice < 2; ++choice) {
        if (!Until([&] { return Shown(*game.upgrade); }, 5)) return false;
        if (kit.takeOpening)
            game.upgrade->Select(game.upgrade->offered().front());
        else
            game.upgrade->Hide();
        runner->RunFrames(6);
    }
    if (!Equip()) return false;
    Location& location = *game.location;
    if (crowd > 0) {
        if (location.enemyPrefabs.empty()) return false;
        Fill();
        return Enemies() >= crowd;
    }
    return Until(
        [&] {
            HoldBossBack();
            return Enemies() > location.maxEnemies();
        },
        60);
}

bool FightScene::Equip() {
    Player& player = *Game::active()->player;
    const size_t before = player.organs.size();
    for (UpgradeType kind : kit.upgrades)
        Take(kind);
    player.immortal = true;
    // No more level-ups: the upgrade screen would pause the game.
    player.isWinner = true;
    // A spawn every frame from the timer: the crowd refills as fast as the weapons thin it.
    player.level = 100;
    return player.organs.size() == before + kit.upgrades.size();
}

void FightScene::Step() {
    HoldBossBack();
    if (crowd > 0) Refill();
    Steer();
    // A player gathers what its weapons scatter; one that stood still would bury itself in
    // thousands of cores. Once a second every core on the ground flies in, as at a win.
    if (steps % 60 == 0) Game::active()->location->CollectCores();
    session->Step();
}

void FightScene::Lose() {
    Player& player = *Game::active()->player;
    player.immortal = false;
    if (!player.cells.empty() && player.health) {
        Cell& first = *player.cells.front();
        first.TakeDamage(player.health->value, first.transform().position());
    }
    session->Step();
}

int FightScene::Enemies() const {
    return static_cast<int>(Game::active()->location->enemies.size());
}

int FightScene::Cores() const {
    return static_cast<int>(Game::active()->location->cores.size());
}

// The opening crowd on a sunflower spiral round the player, the nearest ones a few strides away.
// A crowd wider than the location's range is brought in by the location itself.
void FightScene::Fill() {
    Location& location = *Game::active()->location;
    mix.assign(location.enemyPrefabs.size(), 0);
    live.assign(location.enemyPrefabs.size(), 0);
    const glm::vec3 centre = Game::active()->player->transform().position();
    for (int k = 0; k < crowd; ++k) {
        const float radius =
            std::sqrt(clearRadius * clearRadius + groundPerEnemy * static_cast<float>(k) / pi);
        const float angle = goldenAngle * static_cast<float>(k);
        const glm::vec3 at = centre + radius * glm::vec3(std::cos(angle), 0, std::sin(angle));
        const size_t kind = static_cast<size_t>(k) % location.enemyPrefabs.size();
        if (location.TrySpawn(location.enemyPrefabs[kind], at, true)) ++mix[kind];
    }
    spawned = crowd;
}

// The timer is held; every enemy the weapons kill is replaced on the spawn circle by one of its
// kind. Tough kinds outlive easy ones, so replacing kinds in turn would let them pile up and the
// crowd's make-up, and the stock the pool needs, would drift for minutes.
void FightScene::Refill() {
    Location& location = *Game::active()->location;
    location.timer = 0;
    if (Enemies() >= crowd) return;
    std::fill(live.begin(), live.end(), 0);
    for (const Enemy* enemy : location.enemies)
        for (size_t kind = 0; kind < location.enemyPrefabs.size(); ++kind)
            if (enemy->id == location.enemyPrefabs[kind].id) ++live[kind];
    const glm::vec3 centre = Game::active()->player->transform().position();
    for (size_t kind = 0; kind < location.enemyPrefabs.size(); ++kind)
        for (; live[kind] < mix[kind]; ++live[kind]) {
            const float angle = goldenAngle * static_cast<float>(spawned++);
            const glm::vec3 at =
                centre + location.range * glm::vec3(std::cos(angle), 0, std::sin(angle));
            if (!location.TrySpawn(location.enemyPrefabs[kind], at, true)) return;
        }
}

// The stick held at full deflection, its direction turning once every 20 s: the creature walks a
// circle of about 10 units, trailing the crowd and picking up cores on its way.
void FightScene::Steer() {
    Input& input = session->scene().system<Input>();
    const glm::vec2 centre = glm::vec2(input.screenSize()) * 0.5f;
    if (!steering) {
        input.SetPointer(PointerAction::Down, centre);
        steering = true;
        return;
    }
    const float angle = static_cast<float>(++steps) / 60.0f * 2 * pi / 20;
    input.SetPointer(PointerAction::Move,
                     centre + 300.0f * glm::vec2(std::cos(angle), std::sin(angle)));
}

template <class F>
bool FightScene::Until(F done, float seconds) {
    for (long frame = 0; frame < static_cast<long>(seconds * 60); ++frame) {
        if (done()) return true;
        runner->RunFrames(1);
    }
    return done();
}

}  // namespace cf
