#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <sstream>
#include <string>

#include <glm/geometric.hpp>

#include "app/runner/Autoplay.h"
#include "app/runner/Options.h"
#include "app/runner/Session.h"
#include "app/runner/UpgradePick.h"
#include "creatures/Player.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "flow/Data.h"
#include "flow/Game.h"
#include "interface/Control.h"
#include "interface/Scheme.h"
#include "interface/Upgrade.h"
#include "world/Core.h"
#include "world/Location.h"

namespace cf {
namespace {

// Seed 1 wins the first location after a dozen lost tries of a minute or so, well within this
// many frames.
constexpr long firstWinBudget = 120000;

Options Headless(uint64_t seed) {
    Options options;
    options.headless = true;
    options.seed = seed;
    return options;
}

// Plays for frames frames, or until the first won level.
std::string Play(uint64_t seed, long frames, bool untilWin = false,
                 std::optional<int> location = std::nullopt) {
    Options options = Headless(seed);
    options.location = location;
    Session session(options);
    std::ostringstream lines;
    Autoplay bot(session, lines);
    while (session.frames() < frames) {
        if (untilWin && !bot.results().empty() && bot.results().back().won) break;
        bot.Tick();
        session.Step();
    }
    return lines.str();
}

// Reads a result line back; the line must be exactly what Line writes for what it says.
std::optional<Autoplay::LevelResult> Parse(const std::string& text) {
    Autoplay::LevelResult result;
    char outcome[8] = {};
    double seconds = 0;
    if (std::sscanf(
            text.c_str(),
            "level %d: %7s in %lf s, creature level %d, money %d, earned %d, cell price %d, "
            "deaths %d, kinds %d",
            &result.location, outcome, &seconds, &result.creatureLevel, &result.money,
            &result.earned, &result.cellPrice, &result.deaths, &result.kinds) != 9)
        return std::nullopt;
    result.won = std::string(outcome) == "win";
    result.seconds = static_cast<float>(seconds);
    if (Autoplay::Line(result) != text) return std::nullopt;
    return result;
}

TEST(Autoplay, WinsTheFirstLocationAndReportsEveryLevelOnOneLine) {
    const std::string lines = Play(1, firstWinBudget, true);
    std::istringstream in(lines);
    std::string text;
    int wins = 0;
    int count = 0;
    while (std::getline(in, text)) {
        const std::optional<Autoplay::LevelResult> result = Parse(text);
        ASSERT_TRUE(result) << text;
        EXPECT_EQ(result->location, 0) << "the first location is played until it is won";
        EXPECT_GT(result->seconds, 0.0f) << text;
        EXPECT_GE(result->creatureLevel, 1) << "play always starts at creature level 1: " << text;
        EXPECT_EQ(result->deaths, count - wins + (result->won ? 0 : 1)) << text;
        EXPECT_GE(result->earned, 0) << text;
        EXPECT_LE(result->earned, result->money) << text;
        EXPECT_GE(result->cellPrice, 150) << "three cells bought at 50 each: " << text;
        EXPECT_GE(result->kinds, 1) << text;
        wins += result->won;
        ++count;
    }
    EXPECT_EQ(wins, 1) << lines;
    EXPECT_GE(count, 1);
}

TEST(Autoplay, SameSeedPlaysTheSameGame) {
    // Long enough for seed 14's first try, won in a little over two minutes, with its build
    // phase and choices.
    const std::string first = Play(14, 9000);
    EXPECT_NE(first.find("level 0: win"), std::string::npos) << first;
    EXPECT_EQ(first, Play(14, 9000));
}

TEST(Autoplay, PlaysTheLocationTheCommandLineStartsAt) {
    // Seed 1's first try there lasts about three minutes.
    const std::string lines = Play(1, 12000, false, 5);
    EXPECT_EQ(lines.rfind("level 5: ", 0), 0u) << lines;
}

// A bot of one style playing the real scene, frame by frame.
class BotGame {
public:
    explicit BotGame(BotStyle style, uint64_t seed = 2)
        : session(Options(style, seed)), bot(session, lines) {}

    void Frame() {
        bot.Tick();
        session.Step();
    }
    // Plays until done holds, at most frames frames; true when it held.
    template <class Done>
    bool Until(Done done, long frames = 20000) {
        for (long i = 0; i < frames; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    Game& game() { return *Game::active(); }
    // The fight runs, no screen is up and the bot's thumb is on the stick (the stick's
    // direction is the game's static state: it is fresh only once the stick is shown).
    bool Fighting() {
        Game& g = game();
        return g.player && g.player->enabled() && g.location && g.location->enabled() &&
               !g.upgrade->canvas->enabled() && Control::active()->stick() &&
               glm::length(Control::direction) > 0.5f;
    }
    glm::vec3 At() { return game().player->transform().position(); }
    // The stick's deflection in world axes.
    static glm::vec3 Stick() { return {Control::direction.x, 0.0f, Control::direction.y}; }

    std::ostringstream lines;
    Session session;
    Autoplay bot;

private:
    static cf::Options Options(BotStyle style, uint64_t seed) {
        cf::Options options = Headless(seed);
        options.bot = style;
        return options;
    }
};

TEST(NoviceBot, BuysEveryCellItCanAffordAndTakesTheFirstUpgradeOffered) {
    BotGame play(BotStyle::Novice);
    Data::SetMoney(1000);
    // The opening choices come one after another; each must go to the top option.
    for (int choice = 0; choice < 3; ++choice) {
        ASSERT_TRUE(play.Until([&] {
            const Upgrade& upgrade = *play.game().upgrade;
            return upgrade.canvas->enabled() && upgrade.enabled();
        })) << "choice "
            << choice;
        const Upgrade& upgrade = *play.game().upgrade;
        const UpgradeType first = upgrade.offered().front();
        const int before = upgrade.levels[static_cast<size_t>(first)];
        ASSERT_TRUE(play.Until([&] { return !upgrade.enabled(); }));
        EXPECT_EQ(upgrade.levels[static_cast<size_t>(first)], before + 1) << NameOf(first);
    }
}

TEST(NoviceBot, ReactsAQuarterOfASecondLate) {
    BotGame play(BotStyle::Novice);
    ASSERT_TRUE(play.Until([&] { return play.Fighting() && play.game().location->cores.empty(); }));
    // A core behind the creature, where its stick does not point.
    play.game().location->DropCore(play.At() - BotGame::Stick() * 10.0f);
    auto towardsCore = [&] {
        const Location& location = *play.game().location;
        if (location.cores.empty()) return false;
        glm::vec3 way = location.cores.front()->transform().position() - play.At();
        way.y = 0;
        return glm::dot(glm::normalize(way), BotGame::Stick()) > 0.9f;
    };
    int frames = 0;
    while (!towardsCore() && frames < 120) {
        play.Frame();
        ++frames;
    }
    EXPECT_GE(frames, 15) << "a quarter of a second at 60 frames a second";
    EXPECT_LE(frames, 17);
}

TEST(NoviceBot, KeepsItsCourseIntoACrowdWhereTheSkilledBotTurnsAway) {
    for (BotStyle style : {BotStyle::Skilled, BotStyle::Novice}) {
        const bool novice = style == BotStyle::Novice;
        BotGame play(style);
        // The body faces where the stick points: a body still turning towards it would be
        // brought round first, whatever the bot makes of the crowd.
        ASSERT_TRUE(play.Until([&] {
            const glm::vec3 stick = BotGame::Stick();
            return play.Fighting() && play.game().location->cores.empty() &&
                   glm::length(stick) > 0.1f &&
                   glm::dot(play.game().player->model->forward(), glm::normalize(stick)) > 0.95f;
        }));
        const glm::vec3 ahead = glm::normalize(BotGame::Stick());
        Location& location = *play.game().location;
        // Inside the distance the skilled bot keeps, straight where the stick points.
        for (float side : {-1.5f, 0.0f, 1.5f})
            location.TrySpawn(location.enemyPrefabs.front(),
                              play.At() + ahead * 4.0f + glm::vec3(ahead.z, 0, -ahead.x) * side,
                              true);
        bool turnedAway = false;
        for (int frame = 0; frame < 60 && location.cores.empty(); ++frame) {
            play.Frame();
            const glm::vec3 stick = BotGame::Stick();
            // The wander bends 15 degrees a second at most; kiting swings the stick far wider.
            turnedAway = turnedAway || glm::length(stick) < 1e-3f ||
                         glm::dot(glm::normalize(stick), ahead) < 0.7f;
        }
        EXPECT_EQ(turnedAway, !novice) << (novice ? "novice" : "skilled");
    }
}

TEST(UpgradePick, WeaponsFirstThenWhatStrengthensThemAndDefenceWhenHurt) {
    using T = UpgradeType;
    auto levels = [](std::initializer_list<std::pair<T, int>> taken) {
        std::array<int, upgradeTypeCount> out{};
        for (auto [type, count] : taken)
            out[static_cast<size_t>(type)] = count;
        return out;
    };
    struct Case {
        std::vector<T> offered;
        std::array<int, upgradeTypeCount> levels;
        float health;
        std::optional<T> pick;
    };
    const Case cases[] = {
        {{T::Move, T::Bow, T::Turn}, levels({}), 1.0f, T::Bow},
        {{T::Sword, T::Electro}, levels({}), 1.0f, T::Sword},
        // A kind carried twice gives way to a second kind, and to what strengthens it.
        {{T::Bow, T::Electro}, levels({{T::Bow, 2}}), 1.0f, T::Electro},
        {{T::Bow, T::MultiShot}, levels({{T::Bow, 2}}), 1.0f, T::MultiShot},
        // A strengthening for a weapon not carried is worth nothing.
        {{T::SwordLength, T::Turn}, levels({{T::Bow, 1}}), 1.0f, T::Turn},
        {{T::Shield, T::MultiShot}, levels({{T::Bow, 1}}), 1.0f, T::MultiShot},
        {{T::Shield, T::MultiShot}, levels({{T::Bow, 1}}), 0.3f, T::Shield},
        {{T::Turn, T::Move}, levels({}), 0.3f, T::Move},
        {{}, levels({}), 1.0f, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpgradePick::Choose(c.offered, c.levels, c.health), c.pick)
            << "first offered: " << (c.offered.empty() ? "none" : NameOf(c.offered[0]));
}

}  // namespace
}  // namespace cf
