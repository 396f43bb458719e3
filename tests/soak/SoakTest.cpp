#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../support/TempFolder.h"
#include "app/runner/Autoplay.h"
#include "app/runner/Options.h"
#include "app/runner/Session.h"
#include "creatures/Cell.h"
#include "creatures/Player.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/store/SqliteStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "flow/Data.h"
#include "flow/Game.h"
#include "flow/Pool.h"
#include "interface/Mark.h"
#include "interface/Scheme.h"
#include "interface/Upgrade.h"
#include "support/ResidentMemory.h"
#include "world/Core.h"
#include "world/Enemy.h"
#include "world/Fail.h"
#include "world/Info.h"

namespace cf {
namespace {

// The saved speed setting 2 is the fastest game speed, 2.0: a frame of 1/60 s is 1/30 s of game.
constexpr int fastest = 2;
constexpr double gameSecondsPerFrame = 2.0 / 60.0;
// The first tries at a location fill the pool up to what that location brings at once; later
// tries must not need more.
constexpr size_t warmUpTries = 3;

// An object and what hangs on it, but for the roots given, which count on their own: the
// creature's cells hang from one another.
int Subtree(const Transform& root, const std::vector<const Transform*>& roots = {}) {
    int count = 1;
    for (const Transform* child : root.children())
        if (std::find(roots.begin(), roots.end(), child) == roots.end())
            count += Subtree(*child, roots);
    return count;
}

// What the scene holds as a level's build phase opens: the last level is torn down and the next
// one is built, so whatever a level leaks shows here.
struct Census {
    // Beyond the creature's cells and what hangs on them: the bot buys cells between tries, so
    // the body may grow by design. What one cell carries may not.
    long objects = 0;
    long onOneCell = 0;  // the most objects one of the creature's cells holds, itself included
    long pooled = 0;     // objects lying in the pool, their children included
    // Beyond the one endless breath of each of the creature's cells and the pulse of a marker on
    // show: the bot buys cells between tries, and the tutorial's place keeps its marker across a
    // Retry, so those grow or stay by design. A pulse left running under a hidden marker counts.
    long tweens = 0;
    long bodies = 0;
    // Handlers on every event of the program, but for the creature's one on each of its cells and
    // an enemy's own on its cells: an enemy holds those for its whole life, in play or in the
    // pool, so they follow the pool's contents, which the pooled count watches. A subscription
    // between objects that outlives a level counts.
    long subscriptions = 0;

    // Each count by name, for the flatness check and its message.
    std::vector<std::pair<const char*, long>> Counts() const {
        return {{"objects", objects},       {"objects on one of the creature's cells", onOneCell},
                {"pooled objects", pooled}, {"tweens", tweens},
                {"physics bodies", bodies}, {"event subscriptions", subscriptions}};
    }
};

Census Count(Scene& scene) {
    Census census;
    census.objects = static_cast<long>(scene.objectCount());
    if (Pool* pool = Pool::active())
        for (const Transform* item : pool->transform().children())
            census.pooled += Subtree(*item);
    census.tweens = scene.system<TweenManager>().activeCount();
    const Game* game = Game::active();
    const Player* player = game ? game->player.get() : nullptr;
    const long bodyCells = player ? static_cast<long>(player->cells.size()) : 0;
    if (player) {
        std::vector<const Transform*> cells;
        for (const Cell* cell : player->cells)
            cells.push_back(&cell->transform());
        for (const Transform* cell : cells) {
            const long own = Subtree(*cell, cells);
            census.objects -= own;
            census.onOneCell = std::max(census.onOneCell, own);
        }
    }
    census.tweens -= bodyCells;
    if (const Mark* mark = game && game->info ? game->info->bossMark : nullptr)
        census.tweens -= mark->enabled() ? 1 : 0;
    census.bodies = scene.system<Physics>().bodyCount();
    census.subscriptions = EventSubscriptions::live - bodyCells;
    std::vector<Enemy*> enemies;
    scene.FindObjectsOfType(enemies, true);
    // Only the enemy itself listens to its cells; one still asleep in the pool holds none yet.
    for (const Enemy* enemy : enemies)
        for (const Cell* cell : enemy->cells)
            census.subscriptions -= static_cast<long>(cell->onKill.size() + cell->onDamage.size());
    return census;
}

// Resident memory may grow while the pools, the allocator's arenas and the database's page cache
// fill (the first quarter of the run), and then by no more than this: a leak of a few hundred
// bytes a frame shows within the five minutes; allocator noise stays well under it.
constexpr long residentSlackKb = 3 * 1024;

// AddressSanitizer holds freed memory in quarantine and maps shadow memory as it goes: resident
// memory grows there with every free, leak or not. Its own leak check stands in for this one.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool residentMeaningful = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool residentMeaningful = false;
#else
constexpr bool residentMeaningful = true;
#endif
#else
constexpr bool residentMeaningful = true;
#endif

bool BuildPhaseOpen() {
    const Game* game = Game::active();
    return game && game->scheme && game->scheme->enabled();
}

bool Shown(const Canvas* canvas) {
    return canvas && canvas->enabled();
}

// Where one of the two screen-overlap states was first seen, and how often.
struct Overlap {
    long frames = 0;
    long firstFrame = -1;
    int firstLocation = 0;

    void See(bool now, long frame) {
        if (!now) return;
        if (frames++ == 0) {
            firstFrame = frame;
            firstLocation = Data::location();
        }
    }
};

// The money the save should hold, counted from what pays rather than from the money itself: a
// core pays its experience once, when its flight to the creature ends; a cell bought costs the
// price of the size it was bought at; the choice's money option pays its amount when pressed
// while the choice takes presses.
class Ledger {
public:
    explicit Ledger(Scene& scene) : expected(Data::money()) {
        const Game* game = Game::active();
        upgrade = game ? game->upgrade : nullptr;
        scheme = game ? game->scheme : nullptr;
        std::vector<Button*> buttons;
        scene.FindObjectsOfType(buttons, true);
        for (Button* button : buttons)
            if (button->controlName == "upgrade.Cores")
                // After the game's own handler: the press took when the choice was open at the
                // start of the frame and has closed since.
                button->onClick.add([this] {
                    if (choiceOpen && upgrade && !upgrade->enabled()) {
                        expected += upgrade->coresAmount();
                        choicePay += upgrade->coresAmount();
                    }
                });
        sizeBefore = Data::size();
    }

    void BeforeStep() {
        choiceOpen = upgrade && upgrade->enabled();
        sizeBefore = Data::size();
    }

    void AfterStep() {
        for (int size = sizeBefore; size < Data::size(); ++size) {
            const int price = (scheme ? scheme->costPerCell : 0) * size;
            expected -= price;
            spent += price;
        }
        const Game* game = Game::active();
        const Player* player = game ? game->player.get() : nullptr;
        // A paid core shrinks at the creature until it goes back to the pool or a teardown takes
        // it: it can pay again only once it has left.
        std::erase_if(paid, [player](const Handle<Core>& core) {
            return !core || !player || core->transform().parent() != &player->transform();
        });
        if (!player) return;
        for (const Transform* child : player->transform().children()) {
            Core* core = child->gameObject().GetComponent<Core>();
            if (!core || !core->paid()) continue;
            if (std::find(paid.begin(), paid.end(), Handle<Core>(core)) != paid.end()) continue;
            paid.emplace_back(core);
            expected += core->experience;
            corePay += core->experience;
            ++coresPaid;
        }
    }

    long expected = 0;
    long coresPaid = 0;
    long corePay = 0;
    long choicePay = 0;
    long spent = 0;

private:
    Upgrade* upgrade = nullptr;
    Scheme* scheme = nullptr;
    bool choiceOpen = false;
    int sizeBefore = 0;
    std::vector<Handle<Core>> paid;
};

// Plays gameSeconds of game time at the fastest speed with saves in a real database: the counts
// stay flat, no screen shows over another that excludes it, and the money is what paid it. Then
// the database must read back whole and sane.
void Soak(double gameSeconds, uint64_t seed, bool residentBound = true) {
    TempFolder folder;
    // The speed is a saved setting: the run starts from a save that has it.
    Data::Use(SqliteStore::OpenIn(folder.path)).setInt("Speed", fastest);
    Data::Reset();

    Options options;
    options.headless = true;
    options.seed = seed;
    options.dataDir = folder.path.string();
    std::ostringstream lines;
    std::map<int, std::vector<Census>> byLocation;
    // Sampled every residentEvery frames: frame, kilobytes.
    constexpr long residentEvery = 300;
    std::vector<std::pair<long, long>> resident;
    int wins = 0;
    // A loss screen open (and taking presses) while the game runs on: the loss holds the game
    // paused, so the time scale may only fall under it, and is 0 once its one-second ramp is done.
    Overlap lossWhileRunning;
    // A choice shown while the build mode is.
    Overlap choiceWhileBuilding;
    long moneyMismatches = 0;
    std::string firstMismatch;
    {
        Session session(options);
        Autoplay bot(session, lines);
        Ledger ledger(session.scene());
        const Game* game = Game::active();
        ASSERT_NE(game, nullptr);
        const auto frames = static_cast<long>(gameSeconds / gameSecondsPerFrame);
        bool building = false;
        float lastScale = session.scene().time.timeScale;
        double lossOpenSince = -1;
        while (session.frames() < frames) {
            bot.Tick();
            ledger.BeforeStep();
            session.Step();
            ledger.AfterStep();
            const long frame = session.frames();
            const bool open = BuildPhaseOpen();
            if (open && !building) byLocation[Data::location()].push_back(Count(session.scene()));
            building = open;
            if (frame % residentEvery == 0) resident.emplace_back(frame, ResidentKilobytes());

            const float scale = session.scene().time.timeScale;
            const double now = session.scene().time.unscaledTime;
            const bool lossOpen = game->fail && Shown(game->fail->canvas) && game->fail->enabled();
            if (!lossOpen) lossOpenSince = -1;
            if (lossOpen && lossOpenSince < 0) lossOpenSince = now;
            lossWhileRunning.See(
                lossOpen && scale > 0 && (scale > lastScale || now - lossOpenSince >= 1.0), frame);
            lastScale = scale;
            choiceWhileBuilding.See(game->upgrade && Shown(game->upgrade->canvas) && game->scheme &&
                                        Shown(game->scheme->canvas),
                                    frame);

            if (Data::money() != ledger.expected && moneyMismatches++ == 0) {
                std::ostringstream at;
                at << "frame " << frame << " at location " << Data::location() << ": money "
                   << Data::money() << ", paid " << ledger.expected;
                firstMismatch = at.str();
            }
        }
        for (const Autoplay::LevelResult& result : bot.results())
            wins += result.won;
        ASSERT_FALSE(bot.results().empty()) << "no level finished in " << gameSeconds << " s";
        std::cout << "seed " << seed << ": " << gameSeconds / 60 << " min of game, "
                  << bot.results().size() << " levels, " << wins << " won; " << ledger.coresPaid
                  << " cores paid " << ledger.corePay << ", choices paid " << ledger.choicePay
                  << ", cells cost " << ledger.spent << "; money " << Data::money() << ", counted "
                  << ledger.expected << " (" << moneyMismatches
                  << " frames apart); loss screen over a running game " << lossWhileRunning.frames
                  << " frames, choice over the build mode " << choiceWhileBuilding.frames
                  << " frames; resident memory " << resident.front().second << " KB at the start, "
                  << resident.back().second << " KB at the end" << std::endl;
    }
    Data::Reset();

    EXPECT_EQ(moneyMismatches, 0) << "first at " << firstMismatch << "\n" << lines.str();
    EXPECT_EQ(lossWhileRunning.frames, 0) << "first at frame " << lossWhileRunning.firstFrame
                                          << ", location " << lossWhileRunning.firstLocation << "\n"
                                          << lines.str();
    EXPECT_EQ(choiceWhileBuilding.frames, 0)
        << "first at frame " << choiceWhileBuilding.firstFrame << ", location "
        << choiceWhileBuilding.firstLocation << "\n"
        << lines.str();

    for (const auto& [location, counts] : byLocation) {
        if (counts.size() <= warmUpTries) continue;
        const size_t kinds = counts.front().Counts().size();
        for (size_t kind = 0; kind < kinds; ++kind) {
            long most = 0;
            for (size_t i = 0; i < warmUpTries; ++i)
                most = std::max(most, counts[i].Counts()[kind].second);
            for (size_t i = warmUpTries; i < counts.size(); ++i) {
                const auto [name, count] = counts[i].Counts()[kind];
                EXPECT_LE(count, most)
                    << name << ", try " << i << " at location " << location << "\n"
                    << lines.str();
            }
        }
    }
    long warmedUp = 0, latest = 0;
    for (const auto& [frame, kilobytes] : resident) {
        long& most = frame <= resident.back().first / 4 ? warmedUp : latest;
        most = std::max(most, kilobytes);
    }
    if (residentMeaningful && residentBound) {
        EXPECT_LE(latest, warmedUp + residentSlackKb)
            << "resident memory " << warmedUp << " KB after the warm-up, " << latest << " KB later";
    }

    // Opening checks the file's integrity; a damaged one would be moved aside and read as empty.
    SqliteStore store(folder / std::string(SqliteStore::fileName));
    for (const auto& entry : std::filesystem::directory_iterator(folder.path))
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos)
            << entry.path();
    // A key never written reads as the game's default, as the game itself would read it.
    EXPECT_EQ(store.getInt("Location", 0), wins) << lines.str();
    EXPECT_GE(store.getInt("Money", 0), 0);
    EXPECT_EQ(store.getInt("Speed", 0), fastest);
    const int size = store.getInt("Size", 3);
    const int places = store.getInt("PointsCount", -1);
    EXPECT_GE(size, 1);
    EXPECT_GE(places, 1) << "the body was never saved";
    EXPECT_LE(places, size);
    EXPECT_EQ(store.getInt("IndicesCount", -1), places);
}

TEST(Soak, FiveMinutesOfFastPlayStayFlatAndLeaveASoundSave) {
    Soak(5 * 60, 1);
}

// On seed 6 a win's collection (at location index 3 with the tables of this writing) brings a
// core whose flight, eased in, stands within a hair of the creature one frame before it ends and
// pays: the money must be counted when it pays. This run wins a new level every three minutes
// through the first five, whose reserves grow steeply with their crowds (16.9 MB at the first,
// 19.6 MB at the fifth): its resident memory climbs by design, and the five-minute run and the
// two-hour runs hold the bound.
TEST(Soak, FourteenMinutesOnSeedSixCountTheMoneyWhenItPays) {
    Soak(14 * 60, 6, false);
}

// The full two hours run under the labels `long` and `soak` (make soak, make test-long), one test
// per seed, which set CELLFORGE_SOAK; a plain test run plays the five minutes above.
class LongSoak : public ::testing::TestWithParam<uint64_t> {};

TEST_P(LongSoak, TwoHoursOfFastPlayStayFlatAndLeaveASoundSave) {
    if (!std::getenv("CELLFORGE_SOAK")) GTEST_SKIP() << "set CELLFORGE_SOAK=1 for the two hours";
    Soak(2 * 60 * 60, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Seeds, LongSoak, ::testing::Values(1, 2, 3));

}  // namespace
}  // namespace cf
