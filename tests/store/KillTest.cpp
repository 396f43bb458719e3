#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "../support/CommitWatch.h"
#include "../support/Query.h"
#include "../support/TempFolder.h"
#include "app/runner/Autoplay.h"
#include "app/runner/Options.h"
#include "app/runner/Session.h"
#include "content/GameScene.h"
#include "engine/core/Scene.h"
#include "engine/store/SqliteStore.h"
#include "flow/Data.h"
#include "flow/Game.h"
#include "interface/Scheme.h"

namespace cf {
namespace {

// What the game held when it acknowledged a write, sent before it is killed.
struct Ack {
    pid_t killed;
    long write;
    int money, size;
};

// Plays the bot on a real data folder. After every acknowledged write the game forks: the
// process that made the write reports it and waits to be killed; its copy goes on playing once
// the save has been checked, so one game is killed after each of its writes in turn.
[[noreturn]] void PlayAndReport(const std::filesystem::path& dataDir, int acks, int go) {
    Options options;
    options.headless = options.autoplay = true;
    options.dataDir = dataDir.string();
    options.seed = 11;
    Session session(options);
    long writes = 0;
    // The session's store, watched: the same file, the same SQLite settings.
    Data::Use(std::make_unique<CommitWatch>(
        std::make_unique<SqliteStore>(dataDir / SqliteStore::fileName), [&] {
            ++writes;
            if (fork() != 0) {
                const Ack ack{getpid(), writes, Data::money(), Data::size()};
                if (write(acks, &ack, sizeof ack) != sizeof ack) _exit(3);
                for (;;)
                    pause();
            }
            char byte = 0;
            if (read(go, &byte, 1) != 1) _exit(0);
        }));
    std::ostringstream lines;
    Autoplay bot(session, lines);
    // Far more frames than the test needs; a game that stops writing ends the test.
    for (long frame = 0; frame < 50'000'000; ++frame) {
        bot.Tick();
        session.Step();
        lines.str("");
    }
    _exit(0);
}

struct Found {
    bool sound = true;
    std::string problem;
    long long worth = 0;  // money plus everything paid for the size
};

// The save as the next start finds it after the kill.
Found Check(const std::filesystem::path& save, const Ack& ack, int costPerCell) {
    Found found;
    auto fail = [&](const std::string& why) {
        found.sound = false;
        found.problem = why;
        return found;
    };
    if (const std::string check = Query(save, "PRAGMA integrity_check"); check != "ok")
        return fail("integrity check: " + check);
    testing::internal::CaptureStderr();
    SqliteStore store(save);
    const std::string warnings = testing::internal::GetCapturedStderr();
    if (store.movedAside() || !warnings.empty()) return fail("set aside: " + warnings);
    const int money = store.getInt("Money", 0), size = store.getInt("Size", 3);
    if (money != ack.money || size != ack.size)
        return fail("holds money " + std::to_string(money) + " and size " + std::to_string(size) +
                    ", the game had " + std::to_string(ack.money) + " and " +
                    std::to_string(ack.size));
    const int points = store.getInt("PointsCount", 0), links = store.getInt("IndicesCount", 0);
    if (points != links || points > size)
        return fail(std::to_string(points) + " places, " + std::to_string(links) + " links, size " +
                    std::to_string(size));
    for (int i = 0; i < points; ++i) {
        const std::string place = "Points" + std::to_string(i);
        const std::string link = "Indices" + std::to_string(i);
        const int parent = store.getInt(link, -2);
        if (!store.has(place + ".x") || !store.has(place + ".y") || !store.has(place + ".z") ||
            parent < -1 || parent >= points || (i == 0) != (parent == -1))
            return fail("place " + std::to_string(i) + " torn");
    }
    found.worth = money;
    for (int s = 3; s < size; ++s)
        found.worth += static_cast<long long>(costPerCell) * s;
    return found;
}

long Kills() {
    const char* wanted = std::getenv("CELLFORGE_KILLS");
    return wanted ? std::atol(wanted) : 40;
}

TEST(KillTest, TheGameKilledAfterEachOfItsWritesLeavesASoundSave) {
    const long kills = Kills();
    int costPerCell = 0;
    {
        Data::Reset();
        Scene scene(1);
        costPerCell = GameScene::Build(scene).scheme->costPerCell;
    }
    // The killed games' copies are orphans: they stay ours to reap.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    TempFolder folder;
    const std::filesystem::path dataDir = folder / "data", copy = folder / "after-kill";
    int acks[2], go[2];
    ASSERT_EQ(pipe(acks), 0);
    ASSERT_EQ(pipe(go), 0);
    const auto started = std::chrono::steady_clock::now();
    if (fork() == 0) {
        close(acks[0]);
        close(go[1]);
        PlayAndReport(dataDir, acks[1], go[0]);
    }
    close(acks[1]);
    close(go[0]);

    long checked = 0, unsound = 0;
    long long worth = -1;
    Ack last{};
    for (; checked < kills; ++checked) {
        Ack ack{};
        if (read(acks[0], &ack, sizeof ack) != sizeof ack) break;
        kill(ack.killed, SIGKILL);
        waitpid(ack.killed, nullptr, 0);
        // What a restart after the kill opens: the files as the killed game left them.
        std::filesystem::remove_all(copy);
        std::filesystem::create_directories(copy);
        for (const char* suffix : {"", "-wal", "-shm"}) {
            const std::filesystem::path from = dataDir / (std::string("save.db") + suffix);
            if (std::filesystem::exists(from))
                std::filesystem::copy_file(from, copy / from.filename());
        }
        const Found found = Check(copy / "save.db", ack, costPerCell);
        if (!found.sound) {
            ++unsound;
            ADD_FAILURE() << "after write " << ack.write << ": " << found.problem;
        } else if (found.worth < worth) {
            ++unsound;
            ADD_FAILURE() << "after write " << ack.write << ": money and purchases worth "
                          << found.worth << ", down from " << worth;
        }
        worth = std::max(worth, found.worth);
        last = ack;
        const char byte = 1;
        if (write(go[1], &byte, 1) != 1) break;
    }
    // A write acknowledged after the last check leaves its game waiting to be killed; the copy
    // still playing ends at its next write when it finds the go pipe closed.
    close(go[1]);
    for (Ack ack{}; read(acks[0], &ack, sizeof ack) == sizeof ack;)
        kill(ack.killed, SIGKILL);
    close(acks[0]);
    while (wait(nullptr) > 0) {
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "kills " << checked << ", unsound saves " << unsound << ", last write "
              << last.write << " (money " << last.money << ", size " << last.size << "), "
              << seconds << " s\n";
    EXPECT_EQ(checked, kills) << "the game stopped writing";
    EXPECT_EQ(unsound, 0);
}

}  // namespace
}  // namespace cf
