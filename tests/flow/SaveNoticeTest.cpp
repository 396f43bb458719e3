/*
 * Plays a whole game scene on a real save file and watches the label and visibility of the
 * "notice" screen. One test fills the disk, earns money and frees it again; the other starts from
 * a file that is no database. In both, the store goes to Data before the scene is built, and the
 * notice is read after frames have run.
 */
#include <fstream>
#include <string>

#include "../support/FullDisk.h"
#include "../support/TempFolder.h"
#include "FlowScene.h"
#include "app/runner/UiState.h"
#include "engine/store/SqliteStore.h"
#include "world/Info.h"

namespace cf {
namespace {

class SaveNoticeTest : public FlowScene {
protected:
    // The destructor body runs before the members are destroyed, so Data is reset while the
    // temporary folder still exists.
    ~SaveNoticeTest() override { Data::Reset(); }

    std::string notice() { return UiState::Labels(scene)["notice"]["label"]; }
    bool shown() { return UiState::Screens(scene)["notice"]; }

    TempFolder folder;
    std::filesystem::path path = folder / "save.db";
};

TEST_F(SaveNoticeTest, AFullDiskShowsUntilSavingWorksAgainAndNothingIsLost) {
    FullDisk disk;
    Data::Use(std::make_unique<SqliteStore>(path));
    Build();
    ReachBuildPhase();
    EXPECT_FALSE(shown());
    EXPECT_EQ(notice(), "");

    testing::internal::CaptureStderr();
    disk.full = true;
    game->info->AddMoney(25);
    Frames(1);
    EXPECT_TRUE(shown());
    EXPECT_EQ(notice(), "Disk full: progress not saved");
    game->info->AddMoney(5);
    Seconds(10);
    EXPECT_EQ(notice(), "Disk full: progress not saved") << "as long as the disk stays full";

    disk.full = false;
    game->info->AddMoney(1);
    Frames(1);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(shown());
    EXPECT_EQ(notice(), "");
    Data::Reset();
    // 25 + 5 were added while the disk was full and 1 after it: 31. Data is reset and the file
    // opened afresh, so the sum comes from the disk and not from memory.
    EXPECT_EQ(SqliteStore(path).getInt("Money", 0), 31) << "every coin of the full spell is kept";
}

TEST_F(SaveNoticeTest, ADamagedSaveMovedAsideIsToldInThePlayersLanguageForAFewSeconds) {
    // 3000 letters have no SQLite header, so the file exists but can't be read as a database.
    std::ofstream(path) << std::string(3000, 'x');
    testing::internal::CaptureStderr();
    Data::Use(std::make_unique<SqliteStore>(path));
    testing::internal::GetCapturedStderr();
    game = &GameScene::Build(scene, "de");
    Frames(1);
    EXPECT_TRUE(shown());
    EXPECT_EQ(notice(), "Beschädigter Spielstand beiseitegelegt");
    Seconds(7);
    EXPECT_FALSE(shown());
    EXPECT_EQ(notice(), "");
}

}  // namespace
}  // namespace cf
