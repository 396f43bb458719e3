#pragma once

#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace cf {

class Game;
class Input;
class Location;
class Player;
class Playstyle;
class Scene;
class Scheme;
class Session;
class Upgrade;

// The built-in bot: it plays as a person would, only through the pointer a player has. It draws
// cells on the ground, presses buttons at their centres and steers with the on-screen stick; to
// decide it reads what a player sees (the screens, the body, enemies, cores, money and prices).
// Who it plays as (the session's --autoplay style) decides its reading time, its upgrades and
// its steering; the hands are the same. It takes no random draws of its own, so a seed plays
// the same game every time.
class Autoplay {
public:
    struct LevelResult {
        int location = 0;  // the saved location index the level was played at
        bool won = false;
        bool timedOut = false;  // lost by the try's time limit (--try-seconds), not by dying
        float seconds = 0;      // game time from the start of the fight to its end
        int creatureLevel = 0;
        int money = 0;      // the save's money when the result screen showed
        int earned = 0;     // money gained during the fight: the cores it collected
        int cellPrice = 0;  // what the next cell cost when the fight began
        int deaths = 0;     // tries lost at this location in this run, this one included
        int kinds = 0;      // enemy kinds seen before the boss came (in the whole try without one)
    };

    // Every finished level is written to lines as one line (see Line).
    Autoplay(Session& session, std::ostream& lines);
    ~Autoplay();

    // Feeds this frame's input; call once before every step of the session.
    void Tick();

    const std::vector<LevelResult>& results() const { return finished; }
    // True once the bot has given up under its limits (--deaths, --fight-seconds,
    // --try-seconds): it presses nothing more and the run ends there, so the save is what that
    // try left, whoever reads the lines and however late.
    bool done() const { return gaveUp; }
    // "level 0: win in 97.4 s, creature level 7, money 212, earned 90, cell price 150,
    // deaths 2, kinds 3" (one line); "fail" for a lost try, "timeout" for one stopped by the
    // try's time limit.
    static std::string Line(const LevelResult& result);

private:
    void Watch(Game& game);
    void Census(const Location& location);
    void Report(Game& game);
    bool GivesUp(const LevelResult& result) const;
    void Build(Scheme& scheme, Player& player);
    void Choose(Upgrade& upgrade, const Player* player);
    void Steer(Game& game);
    // True once the press has begun; the release follows on the next tick.
    bool Press(const std::string& name);
    bool Release();
    void Hold(glm::vec2 pixel);
    Input& input();

    Session& session;
    std::ostream& lines;
    std::unique_ptr<Playstyle> style;
    std::vector<LevelResult> finished;
    // Lost tries and the game time fought, by location index.
    std::map<int, int> losses;
    std::map<int, float> fought;
    bool gaveUp = false;

    // The level in play: when its fight started, how it ended and when.
    std::optional<float> fightStart;
    std::optional<bool> outcome;
    bool timedOut = false;
    float outcomeTime = 0;
    bool reported = false;
    int moneyAtStart = 0;
    int priceAtStart = 0;
    // Enemy kinds (pool ids) seen in this fight before the boss came.
    std::set<std::string> kinds;
    bool bossCame = false;

    // A press is two frames: down over the control, then up.
    bool releasing = false;
    // Frames a shown screen has waited for its press: a person needs a moment to read it.
    int reading = 0;
    // Build phase: the place just drawn at, with the cell count before, to tell a refusal.
    std::optional<glm::vec3> drawn;
    size_t pointsBefore = 0;
    std::vector<glm::vec3> refused;
};

}  // namespace cf
