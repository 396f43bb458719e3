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

// Thirteen cells on the build grid, each next to one drawn before it: twelve top places, for two
// improvements of each of the six kinds.
constexpr const char* body =
    "draw 0 0\ndraw 0.95 0\ndraw -0.95 0\ndraw 0.475 0.82\ndraw -0.475 0.82\ndraw 0.475 -0.82\n"
    "draw -0.475 -0.82\ndraw 1.9 0\ndraw -1.9 0\ndraw 1.425 0.82\ndraw -1.425 0.82\n"
    "draw 1.425 -0.82\ndraw -1.425 -0.82";
constexpr int cells = 13;

constexpr UpgradeType weapons[] = {UpgradeType::Sword, UpgradeType::Bow, UpgradeType::Shield,
                                   UpgradeType::Electro, UpgradeType::Cannon};
constexpr UpgradeType improvements[] = {UpgradeType::MultiShot,       UpgradeType::ThroughShot,
                                        UpgradeType::MultiShock,      UpgradeType::ShieldWidth,
                                        UpgradeType::ExplosionRadius, UpgradeType::SwordLength};

// The whole game headless, one frame at a time: a creature of thirteen cells with one of each
// weapon and two improvements of each kind, kept alive and out of the upgrade screen, in the
// middle of a level at the given location index whose timer brings a new enemy every frame, so
// the crowd stays at the limit while the weapons cut into it. The same walk and core pick-up as
// the sword benchmark.
class Arsenal {
public:
    explicit Arsenal(int locationIndex) {
        options.headless = true;
        options.seed = 1;
        session = std::make_unique<Session>(options);
        Data::SetLocation(locationIndex);
        Data::SetSize(cells);
        runner = std::make_unique<ScriptPlayer>(*session, -1);
    }

    bool Ready() {
        Game& game = *Game::active();
        if (!Until([&] { return Shown(*game.scheme); }, 5)) return false;
        runner->Run(Script::Parse(body, "bench"));
        session->scene().system<Input>().SetPointer(PointerAction::Up);
        runner->RunFrames(6);
        game.scheme->Play();
        // The opening level-ups are declined: the body gets exactly what is listed above.
        for (int choice = 0; choice < 2; ++choice) {
            if (!Until([&] { return Shown(*game.upgrade); }, 5)) return false;
            game.upgrade->Hide();
            runner->RunFrames(6);
        }
        Player& player = *game.player;
        for (UpgradeType kind : weapons)
            Take(kind);
        for (int round = 0; round < 2; ++round)
            for (UpgradeType kind : improvements)
                Take(kind);
        if (player.organs.size() != std::size(weapons) + 2 * std::size(improvements)) return false;
        player.immortal = true;
        // No more level-ups: the upgrade screen would pause the game.
        player.isWinner = true;
        // A spawn every frame: the crowd refills as fast as the weapons thin it.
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
        if (steps % 60 == 0) Game::active()->location->CollectCores();
        session->Step();
    }
    int Enemies() const { return static_cast<int>(Game::active()->location->enemies.size()); }

private:
    // As the upgrade screen does: the level first, then the organ.
    static void Take(UpgradeType kind) {
        Game& game = *Game::active();
        ++game.upgrade->levels[static_cast<int>(kind)];
        game.player->Upgrade(kind, false);
    }

    // The stick held at full deflection, its direction turning once every 20 s.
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

void ArsenalFrame(benchmark::State& state) {
    Arsenal fight(static_cast<int>(state.range(0)));
    if (!fight.Ready()) {
        state.SkipWithError("the body or the level did not come together");
        return;
    }
    long enemies = 0;
    long frames = 0;
    for (auto _ : state) {
        fight.Step();
        enemies += fight.Enemies();
        ++frames;
    }
    state.counters["enemies"] = static_cast<double>(enemies) / static_cast<double>(frames);
    state.SetLabel("location index " + std::to_string(state.range(0)) +
                   ", every weapon and two of each improvement");
}
// Index 11 allows the full 151 live enemies from the timer.
BENCHMARK(ArsenalFrame)->Arg(11)->Unit(benchmark::kMillisecond)->MinTime(5);

}  // namespace
}  // namespace cf

BENCHMARK_MAIN();
