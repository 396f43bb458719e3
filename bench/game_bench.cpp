#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/runner/Options.h"
#include "app/runner/Script.h"
#include "app/runner/ScriptPlayer.h"
#include "app/runner/Session.h"
#include "creatures/Player.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "flow/Data.h"
#include "flow/Game.h"
#include "interface/Scheme.h"
#include "interface/Upgrade.h"
#include "world/Location.h"

namespace cf {
namespace {

// The whole game headless, one frame at a time: a creature of three cells with three swords,
// kept alive and out of the upgrade screen, in the middle of a level at the given location index
// whose timer brings a new enemy every frame, so the crowd stays at the limit while the swords
// cut into it.
class Fight {
public:
    explicit Fight(int locationIndex) {
        options.headless = true;
        options.seed = 1;
        session = std::make_unique<Session>(options);
        Data::SetLocation(locationIndex);
        runner = std::make_unique<ScriptPlayer>(*session, -1);
    }

    bool Ready() {
        Game& game = *Game::active();
        if (!Until([&] { return Shown(*game.scheme); }, 5)) return false;
        runner->Run(Script::Parse("draw 0 0\ndraw 0.95 0\ndraw 1.9 0", "bench"));
        session->scene().system<Input>().SetPointer(PointerAction::Up);
        runner->RunFrames(6);
        game.scheme->Play();
        // The opening level-ups: take whatever is offered first.
        for (int choice = 0; choice < 2; ++choice) {
            if (!Until([&] { return Shown(*game.upgrade); }, 5)) return false;
            game.upgrade->Select(game.upgrade->offered().front());
            runner->RunFrames(6);
        }
        Player& player = *game.player;
        for (int sword = 0; sword < 3; ++sword)
            player.Upgrade(UpgradeType::Sword, false);
        player.immortal = true;
        // No more level-ups: the upgrade screen would pause the game.
        player.isWinner = true;
        // A spawn every frame: the crowd refills as fast as the swords thin it.
        player.level = 100;
        Location& location = *game.location;
        return Until(
            [&] {
                HoldBossBack();
                return static_cast<int>(location.enemies.size()) > location.maxEnemies();
            },
            60);
    }

    void Step() {
        HoldBossBack();
        Steer();
        // A player gathers what its swords scatter; one that stood still would bury itself in
        // thousands of cores. Once a second every core on the ground flies in, as at a win.
        if (steps % 60 == 0) Game::active()->location->CollectCores();
        session->Step();
    }
    int Enemies() const { return static_cast<int>(Game::active()->location->enemies.size()); }
    int Cores() const { return static_cast<int>(Game::active()->location->cores.size()); }

private:
    // The stick held at full deflection, its direction turning once every 20 s: the creature
    // walks a circle of about 10 units, trailing the crowd and picking up cores on its way.
    void Steer() {
        Input& input = session->scene().system<Input>();
        const glm::vec2 centre = glm::vec2(input.screenSize()) * 0.5f;
        if (!steering) {
            input.SetPointer(PointerAction::Down, centre);
            steering = true;
            return;
        }
        const float angle = static_cast<float>(++steps) / 60.0f * 2 * 3.14159265f / 20;
        input.SetPointer(PointerAction::Move,
                         centre + 300.0f * glm::vec2(std::cos(angle), std::sin(angle)));
    }

    // A full boss bar would bring the boss and stop the timer: the crowd would thin out.
    static void HoldBossBack() { Game::active()->location->experience = 0; }

    template <class S>
    static bool Shown(const S& screen) {
        return screen.canvas && screen.canvas->enabled() && screen.enabled();
    }
    template <class F>
    bool Until(F done, float seconds) {
        for (long frame = 0; frame < static_cast<long>(seconds * 60); ++frame) {
            if (done()) return true;
            runner->RunFrames(1);
        }
        return done();
    }

    Options options;
    std::unique_ptr<Session> session;
    std::unique_ptr<ScriptPlayer> runner;
    bool steering = false;
    long steps = 0;
};

void GameFrame(benchmark::State& state) {
    Fight fight(static_cast<int>(state.range(0)));
    if (!fight.Ready()) {
        state.SkipWithError("the level did not reach its enemy limit");
        return;
    }
    long enemies = 0;
    long cores = 0;
    long frames = 0;
    for (auto _ : state) {
        fight.Step();
        enemies += fight.Enemies();
        cores += fight.Cores();
        ++frames;
    }
    // Averages over the measured frames: live enemies, and cores lying on the ground.
    state.counters["enemies"] = static_cast<double>(enemies) / static_cast<double>(frames);
    state.counters["cores"] = static_cast<double>(cores) / static_cast<double>(frames);
    state.SetLabel("location index " + std::to_string(state.range(0)) + ", three swords");
}
// Index 10 allows 141 live enemies from the timer, index 11 the full 151.
BENCHMARK(GameFrame)->Arg(10)->Arg(11)->Unit(benchmark::kMillisecond)->MinTime(5);

}  // namespace
}  // namespace cf

BENCHMARK_MAIN();
