/*
 * Runs the built game as a separate process on a temporary data folder and judges it by exit
 * status and stderr text. Each test first puts the folder in a state the game must refuse, by
 * holding a store open on it or by placing a pipe where the save belongs. Headless then starts the
 * game and hands back both results.
 */
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "../support/TempFolder.h"
#include "engine/store/SqliteStore.h"

namespace cf {
namespace {

struct Outcome {
    int status;
    std::string err;
};

// The real executable, headless, on the data folder; a hang is cut off and reported as 124.
Outcome Headless(const std::filesystem::path& dataDir) {
    // The error file lies beside the data folder, so the game finds nothing extra inside it.
    const std::filesystem::path err =
        dataDir.parent_path() / (dataDir.filename().string() + ".err");
    const std::string command = "timeout 20 " + std::string(CELLFORGE_BINARY) +
                                " --headless --frames 5 --data-dir " + dataDir.string() + " 2>" +
                                err.string();
    const int raw = std::system(command.c_str());
    std::ifstream in(err);
    return {WEXITSTATUS(raw), std::string(std::istreambuf_iterator<char>(in), {})};
}

TEST(SaveFolderRun, ASecondCopyOnTheFolderSaysItIsInUseAndExitsOne) {
    TempFolder folder;
    auto first = SqliteStore::OpenIn(folder.path);
    const Outcome second = Headless(folder.path);
    EXPECT_EQ(second.status, 1) << second.err;
    EXPECT_NE(second.err.find("in use by another copy of the game"), std::string::npos)
        << second.err;
    // Dropping the store frees the folder, so the same command must now succeed.
    first.reset();
    EXPECT_EQ(Headless(folder.path).status, 0) << "the folder is free again";
}

TEST(SaveFolderRun, ASaveThatIsANamedPipeIsAClearErrorNotAHang) {
    TempFolder folder;
    ASSERT_EQ(mkfifo((folder / "save.db").c_str(), 0644), 0);
    const Outcome run = Headless(folder.path);
    EXPECT_EQ(run.status, 1) << (run.status == 124 ? "hung" : run.err);
    EXPECT_NE(run.err.find("named pipe"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace cf
