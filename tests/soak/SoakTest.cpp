#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../support/TempFolder.h"
#include "app/runner/Autoplay.h"
#include "app/runner/Options.h"
#include "app/runner/Session.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/store/SqliteStore.h"
#include "flow/Data.h"
#include "flow/Game.h"
#include "flow/Pool.h"
#include "interface/Scheme.h"

namespace cf {
namespace {

// The saved speed setting 2 is the fastest game speed, 2.0: a frame of 1/60 s is 1/30 s of game.
constexpr int fastest = 2;
constexpr double gameSecondsPerFrame = 2.0 / 60.0;
// The first tries at a location fill the pool up to what that location brings at once; later
// tries must not need more.
constexpr size_t warmUpTries = 3;

int Subtree(const Transform& root) {
    int count = 1;
    for (const Transform* child : root.children())
        count += Subtree(*child);
    return count;
}

// What the scene holds as a level's build phase opens: the last level is torn down and the next
// one is built, so whatever a level leaks shows here.
struct Census {
    size_t objects = 0;
    int pooled = 0;  // objects lying in the pool, their children included
};

Census Count(const Scene& scene) {
    Census census;
    census.objects = scene.objectCount();
    if (Pool* pool = Pool::active())
        for (const Transform* item : pool->transform().children())
            census.pooled += Subtree(*item);
    return census;
}

bool BuildPhaseOpen() {
    const Game* game = Game::active();
    return game && game->scheme && game->scheme->enabled();
}

// Plays gameSeconds of game time at the fastest speed with saves in a real database, then checks
// that the counts stayed flat and that the database reads back whole and sane.
void Soak(double gameSeconds) {
    TempFolder folder;
    // The speed is a saved setting: the run starts from a save that has it.
    Data::Use(SqliteStore::OpenIn(folder.path)).setInt("Speed", fastest);
    Data::Reset();

    Options options;
    options.headless = true;
    options.seed = 1;
    options.dataDir = folder.path.string();
    std::ostringstream lines;
    std::map<int, std::vector<Census>> byLocation;
    int wins = 0;
    {
        Session session(options);
        Autoplay bot(session, lines);
        const auto frames = static_cast<long>(gameSeconds / gameSecondsPerFrame);
        bool building = false;
        while (session.frames() < frames) {
            bot.Tick();
            session.Step();
            const bool open = BuildPhaseOpen();
            if (open && !building) byLocation[Data::location()].push_back(Count(session.scene()));
            building = open;
        }
        for (const Autoplay::LevelResult& result : bot.results())
            wins += result.won;
        ASSERT_FALSE(bot.results().empty()) << "no level finished in " << gameSeconds << " s";
    }
    Data::Reset();

    for (const auto& [location, counts] : byLocation) {
        if (counts.size() <= warmUpTries) continue;
        Census most;
        for (size_t i = 0; i < warmUpTries; ++i) {
            most.objects = std::max(most.objects, counts[i].objects);
            most.pooled = std::max(most.pooled, counts[i].pooled);
        }
        for (size_t i = warmUpTries; i < counts.size(); ++i) {
            EXPECT_LE(counts[i].objects, most.objects)
                << "try " << i << " at location " << location << "\n"
                << lines.str();
            EXPECT_LE(counts[i].pooled, most.pooled)
                << "try " << i << " at location " << location << "\n"
                << lines.str();
        }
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
    Soak(5 * 60);
}

// The full hour runs under the labels `long` and `soak` (make soak, make test-long), which set
// CELLFORGE_SOAK; a plain test run plays the five minutes above.
TEST(Soak, AnHourOfFastPlayStaysFlatAndLeavesASoundSave) {
    if (!std::getenv("CELLFORGE_SOAK")) GTEST_SKIP() << "set CELLFORGE_SOAK=1 for the full hour";
    Soak(60 * 60);
}

}  // namespace
}  // namespace cf
