#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "../support/CommitWatch.h"
#include "../support/TempFolder.h"
#include "FlowScene.h"
#include "app/runner/BodyPlan.h"
#include "app/runner/Pointing.h"
#include "engine/store/SqliteStore.h"
#include "world/Info.h"

namespace cf {
namespace {

// What a step leaves in the save, read back after a restart.
struct Snapshot {
    int money = 0, size = 0;
    std::vector<glm::vec3> points;
    std::vector<int> indices;
    int pointCount = 0, indexCount = 0;

    bool operator==(const Snapshot&) const = default;
};

Snapshot Read(const std::filesystem::path& path) {
    Data::Use(std::make_unique<SqliteStore>(path));
    Snapshot s{Data::money(),
               Data::size(),
               Data::GetVectors("Points"),
               Data::GetInts("Indices"),
               Data::Get("PointsCount", 0),
               Data::Get("IndicesCount", 0)};
    Data::Reset();
    return s;
}

// A step of the rules that changes several saved keys, played on the real scene from the build
// phase; a crash in the middle of it must keep all of it or none.
struct Step {
    const char* name;
    void (*save)();  // the save before the step
    void (*act)(Game& game);
};

void RichWithSmallBody() {
    Data::SetMoney(1000);
    Data::SetSize(4);
    Data::SetVectors("Points", {{0, 0, 0}, {0.95f, 0, 0}, {0.475f, 0, 0.8227f}});
    Data::SetInts("Indices", {-1, 0, 0});
}

void Purchase(Game& game) {
    game.scheme->Grow();
}

void DrawTheLastCellAndPlay(Game& game) {
    const std::vector<glm::vec3> refused;
    const auto place = BodyPlan::Next(*game.scheme, *game.player, refused);
    const auto pixel = place ? Pointing::GroundPixel(*place) : std::nullopt;
    if (!pixel) _exit(4);
    game.scheme->Draw({pixel->x, pixel->y, 0});
    game.scheme->Play();
}

void PrintTo(const Step& step, std::ostream* out) {
    *out << step.name;
}

class SaveStep : public FlowScene, public testing::WithParamInterface<Step> {
protected:
    TempFolder folder;
    std::filesystem::path path = folder / "save.db";
    std::filesystem::path pristine = folder / "pristine.db";

    void SetUp() override {
        Data::Use(std::make_unique<SqliteStore>(pristine));
        GetParam().save();
        Data::store().flush();  // everything in the main file, so copying it copies the save
        Data::Reset();
    }

    // Plays the step in a child process that is killed after its dieAfter-th acknowledged
    // write (never when 0); the child's exit code is the number of writes it made.
    int Play(int dieAfter) {
        std::filesystem::remove(path.string() + "-wal");
        std::filesystem::remove(path.string() + "-shm");
        std::filesystem::copy_file(pristine, path,
                                   std::filesystem::copy_options::overwrite_existing);
        const pid_t child = fork();
        if (child == 0) {
            int writes = 0;
            Data::Use(std::make_unique<CommitWatch>(std::make_unique<SqliteStore>(path), [&] {
                if (++writes == dieAfter) raise(SIGKILL);
            }));
            Build();
            if (!RunUntil([&] { return game->scheme->enabled(); }, 3)) _exit(250);
            Seconds(0.6f);  // the saved cells are back on the body
            GetParam().act(*game);
            _exit(writes);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (WIFSIGNALED(status)) return -WTERMSIG(status);
        return WEXITSTATUS(status);
    }
};

TEST_P(SaveStep, ACrashAfterAnyWriteKeepsTheWholeStepOrNone) {
    const Snapshot before = Read(pristine);
    const int writes = Play(0);
    ASSERT_GT(writes, 0);
    ASSERT_LT(writes, 250);
    const Snapshot after = Read(path);
    ASSERT_NE(after, before) << "the step changes the save";
    for (int k = 1; k <= writes; ++k) {
        ASSERT_EQ(Play(k), -SIGKILL) << "killed after write " << k;
        const Snapshot found = Read(path);
        EXPECT_TRUE(found == before || found == after)
            << "torn after write " << k << " of " << writes << ": money " << found.money
            << ", size " << found.size << ", " << found.pointCount << " points, "
            << found.indexCount << " links";
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, SaveStep,
                         testing::Values(Step{"Purchase", RichWithSmallBody, Purchase},
                                         Step{"Body", RichWithSmallBody, DrawTheLastCellAndPlay}),
                         [](const testing::TestParamInfo<Step>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace cf
