#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "app/runner/Options.h"
#include "app/runner/Script.h"
#include "app/runner/ScriptPlayer.h"
#include "app/runner/Session.h"
#include "creatures/Cell.h"
#include "creatures/Health.h"
#include "creatures/Player.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "flow/Data.h"
#include "flow/Game.h"
#include "world/Core.h"
#include "world/Enemy.h"
#include "world/Location.h"

namespace cf {
namespace {

// The plain run plays each of the seeds 1 to 10 for this many frames. CELLFORGE_RANDOM_SEED plays
// one seed and CELLFORGE_RANDOM_FRAMES sets the frames per seed, to chase a finding or to play
// longer (the `long` label plays 100,000 frames of each).
constexpr long defaultFrames = 3000;
constexpr uint64_t defaultSeeds = 10;

long FramesToPlay() {
    const char* asked = std::getenv("CELLFORGE_RANDOM_FRAMES");
    return asked ? std::atol(asked) : defaultFrames;
}

std::vector<uint64_t> SeedsToPlay() {
    if (const char* asked = std::getenv("CELLFORGE_RANDOM_SEED"))
        return {std::strtoull(asked, nullptr, 10)};
    std::vector<uint64_t> seeds;
    for (uint64_t seed = 1; seed <= defaultSeeds; ++seed)
        seeds.push_back(seed);
    return seeds;
}

bool Finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Live(const Component& component) {
    return component.gameObject().activeInHierarchy();
}

// What must hold after every frame, whatever was pressed; the first broken rule, or empty.
class Invariants {
public:
    explicit Invariants(Scene& scene) : scene(scene) {}

    std::string Check() {
        problem.clear();
        Game& game = *Game::active();
        Require(scene.time.timeScale >= 0 && scene.time.timeScale <= 2,
                "time scale " + std::to_string(scene.time.timeScale));
        Require(Data::money() >= 0, "money " + std::to_string(Data::money()));
        if (Player* player = game.player.get(); player && Live(*player)) CheckPlayer(*player);
        CheckEnemies(game.location.get());
        if (Location* location = game.location.get()) CheckLocation(*location);
        CheckSliders();
        return problem;
    }

private:
    void Require(bool holds, const std::string& what) {
        if (!holds && problem.empty()) problem = what;
    }

    // firstMax: the first cell's full health where the creature raises it (the boss's).
    void CheckCells(const Creature& creature, const std::string& who, int firstMax = 0) {
        for (const Cell* cell : creature.cells) {
            const int max = cell == creature.cells.front() ? std::max(firstMax, cell->maxHealth)
                                                           : cell->maxHealth;
            Require(cell->health >= 0 && cell->health <= max, who + " cell health " +
                                                                  std::to_string(cell->health) +
                                                                  " of " + std::to_string(max));
        }
        Require(Finite(creature.transform().position()), who + " position is not finite");
        // What its weapons may aim at: the other side's cells, none of them lying in the pool.
        for (const Handle<Cell>& target : creature.targets) {
            const Cell* cell = target.get();
            if (!cell) continue;
            Require(cell->team != creature.cells.front()->team, who + " targets its own side");
            Require(Live(*cell), who + " targets a cell that is not live (in the pool: " +
                                     std::to_string(cell->inPool()) + ")");
        }
    }

    void CheckPlayer(const Player& player) {
        CheckCells(player, "player");
        if (const Health* health = player.health)
            Require(health->value >= 0 && health->value <= health->max,
                    "player health " + std::to_string(health->value) + " of " +
                        std::to_string(health->max));
        Require(player.experience >= 0, "player experience " + std::to_string(player.experience));
    }

    // Every live enemy is listed by the location, once; every listed one is live; one lying in
    // the pool is listed nowhere.
    void CheckEnemies(const Location* location) {
        std::vector<Enemy*> all;
        scene.FindObjectsOfType(all, true);
        const std::vector<Enemy*> none;
        const std::vector<Enemy*>& listed = location ? location->enemies : none;
        const std::set<const Enemy*> unique(listed.begin(), listed.end());
        Require(unique.size() == listed.size(), "an enemy is listed twice");
        for (const Enemy* enemy : listed)
            Require(Live(*enemy), "a listed enemy is not live (in the pool: " +
                                      std::to_string(enemy->inPool()) + ")");
        for (const Enemy* enemy : all) {
            if (!Live(*enemy)) continue;
            Require(unique.count(enemy) == 1, "a live enemy is not listed by the location");
            CheckCells(*enemy, "enemy", enemy->maxHealth());
            Require(enemy->health() >= 0 && enemy->health() <= enemy->maxHealth(),
                    "enemy health " + std::to_string(enemy->health()) + " of " +
                        std::to_string(enemy->maxHealth()));
        }
        if (location && location->boss())
            Require(unique.count(location->boss()) == 1, "the boss is not listed");
    }

    void CheckLocation(const Location& location) {
        Require(location.experience >= 0 && location.experience <= location.maxExperience(),
                "boss bar " + std::to_string(location.experience) + " of " +
                    std::to_string(location.maxExperience()));
        const std::set<const Core*> unique(location.cores.begin(), location.cores.end());
        Require(unique.size() == location.cores.size(), "a core is listed twice");
        for (const Core* core : location.cores) {
            Require(Live(*core), "a listed core is not live");
            Require(Finite(core->transform().position()), "core position is not finite");
        }
    }

    void CheckSliders() {
        std::vector<Selectable*> shown;
        scene.system<EventSystem>().ShownControls(shown);
        for (const Selectable* control : shown)
            if (const auto* slider = dynamic_cast<const Slider*>(control))
                Require(slider->value() >= slider->minValue && slider->value() <= slider->maxValue,
                        slider->controlName + " at " + std::to_string(slider->value()));
    }

    Scene& scene;
    std::string problem;
};

// Plays what a child let loose on the screen would: fingers and the mouse dragged anywhere, keys
// (the developer shortcuts among them) and presses of whatever control is shown, all through
// the script runner, so every input takes the path a script's does.
class RandomPlayer {
public:
    RandomPlayer(Session& session, uint64_t seed)
        : session(session), runner(session, -1), dice(seed) {}

    // One burst of input and the frames after it; returns the lines it played.
    std::string Step() {
        played.clear();
        // Per mille. Most developer shortcuts end the level: pressed more often, play would
        // seldom get past its first seconds.
        const int roll = dice.Range(0, 1000);
        if (roll < 350)
            Play("frames " + std::to_string(dice.Range(1, 20)));
        else if (roll < 500)
            Finger();
        else if (roll < 620)
            Mouse();
        else if (roll < 680)
            Scribble();
        else if (roll < 690)
            Play(std::string("key ") + RandomOf(keys));
        else if (roll < 950)
            Press();
        else
            Slide();
        return played;
    }

private:
    static constexpr const char* keys[] = {"r", "m",      "c",     "l", "u",   "n",
                                           "b", "escape", "space", "a", "left"};

    template <class T, size_t N>
    T RandomOf(const T (&options)[N]) {
        return options[dice.Range(0, static_cast<int>(N))];
    }

    std::string Anywhere() {
        // A little past the edges too: a drag does not stop at the screen's border.
        const float x = dice.Range(-20.0f, 560.0f);
        const float y = dice.Range(-20.0f, 980.0f);
        return std::to_string(x) + " " + std::to_string(y);
    }

    void Play(const std::string& line) {
        played += line + "\n";
        runner.Run(Script::Parse(line, "random"));
    }

    void Finger() {
        const int finger = dice.Range(0, 2);
        bool& down = fingerDown[finger];
        std::string phase = "began";
        if (down) {
            const int roll = dice.Range(0, 100);
            phase = roll < 60   ? "moved"
                    : roll < 70 ? "stationary"
                    : roll < 95 ? "ended"
                                : "canceled";
        }
        down = phase != "ended" && phase != "canceled";
        Play("touch " + std::to_string(finger) + " " + phase + " " + Anywhere());
        Play("frames " + std::to_string(dice.Range(1, 6)));
    }

    void Mouse() {
        if (!mouseDown) {
            Play("pointer down " + Anywhere());
            mouseDown = true;
        } else if (dice.Range(0, 100) < 70) {
            Play("pointer move " + Anywhere());
        } else {
            Play("pointer up");
            mouseDown = false;
        }
        Play("frames " + std::to_string(dice.Range(1, 6)));
    }

    // A stroke over the ground round the body, where drawing adds cells.
    void Scribble() {
        LetGo();
        for (int point = dice.Range(1, 6); point > 0; --point) {
            std::ostringstream line;
            line << "draw " << dice.Range(-2.5f, 2.5f) << " " << dice.Range(-2.5f, 2.5f);
            Play(line.str());
        }
        Play("pointer up");
        Play("frames 1");
    }

    // A press needs the screen free: the mouse counts only while no finger touches it.
    void LetGo() {
        if (!fingerDown[0] && !fingerDown[1] && !mouseDown) return;
        for (int finger = 0; finger < 2; ++finger)
            if (fingerDown[finger])
                Play("touch " + std::to_string(finger) + " ended " + Anywhere());
        if (mouseDown) Play("pointer up");
        Play("frames 1");
        fingerDown[0] = fingerDown[1] = mouseDown = false;
    }

    template <class T = Selectable>
    std::vector<T*> Shown() {
        std::vector<Selectable*> shown;
        session.scene().system<EventSystem>().ShownControls(shown);
        std::vector<T*> named;
        for (Selectable* control : shown)
            if (auto* typed = dynamic_cast<T*>(control); typed && !control->controlName.empty())
                named.push_back(typed);
        return named;
    }

    // The control is chosen after letting go, since that frame may change what is shown. Only
    // a control a finger can reach: a press that lands on another is a script error.
    void Press() {
        LetGo();
        const EventSystem& events = session.scene().system<EventSystem>();
        // The developer panel covers the game and has more buttons than it: while it is open it
        // is soon closed again, and most other presses go to the game's own controls.
        std::vector<Selectable*> game, panel;
        Selectable* close = nullptr;
        for (Selectable* control : Shown()) {
            if (events.ControlAt(control->ScreenCenter()) != control) continue;
            if (control->controlName == "cheats.Hide") close = control;
            (control->controlName.rfind("cheats.", 0) == 0 ? panel : game).push_back(control);
        }
        if (close && dice.Range(0, 100) < 35) return Play("press cheats.Hide");
        const std::vector<Selectable*>& from =
            panel.empty() || (!close && !game.empty() && dice.Range(0, 100) < 85) ? game : panel;
        if (from.empty()) return Play("frames 1");
        // Growing and clearing the body undo what drawing did: seldom, or play would seldom start.
        const Selectable* control = OneOf(from);
        const std::string& name = control->controlName;
        if ((name == "scheme.Grow" || name == "scheme.Clear") && dice.Range(0, 100) < 80)
            return Play("frames 1");
        Play("press \"" + name + "\"");
    }

    void Slide() {
        const std::vector<Slider*> sliders = Shown<Slider>();
        if (sliders.empty()) return Play("frames 1");
        const Slider* slider = OneOf(sliders);
        // Past both ends too, as a finger dragged off the bar.
        std::ostringstream value;
        value << dice.Range(slider->minValue - 1, slider->maxValue + 1);
        Play("slide \"" + slider->controlName + "\" " + value.str());
    }

    template <class T>
    T* OneOf(const std::vector<T*>& options) {
        return options[static_cast<size_t>(dice.Range(0, static_cast<int>(options.size())))];
    }

    Session& session;
    ScriptPlayer runner;
    Random dice;
    bool fingerDown[2] = {};
    bool mouseDown = false;
    std::string played;
};

// The seed is the game's and the player's: CELLFORGE_RANDOM_SEED=N replays exactly what seed N
// of the plain run played.
TEST(RandomInput, EveryFrameOfRandomPlayKeepsTheGameConsistent) {
    for (const uint64_t seed : SeedsToPlay()) {
        Options options;
        options.headless = true;
        options.seed = seed;
        // A developer's build, so that the random keys reach the shortcuts as well.
        options.debug = true;
        Session session(options);
        Invariants invariants(session.scene());
        std::string broken;
        session.SetAfterStep([&] {
            if (broken.empty()) broken = invariants.Check();
        });
        RandomPlayer player(session, seed);
        const long frames = FramesToPlay();
        std::string played;
        while (session.frames() < frames && broken.empty())
            played = player.Step();
        EXPECT_EQ(broken, "") << "seed " << seed << ", after frame " << session.frames()
                              << ", playing:\n"
                              << played;
    }
}

}  // namespace
}  // namespace cf
