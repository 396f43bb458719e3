/*
 * Checks on real files that OutputFile refuses paths leading to a save's own files and replaces a
 * target only once the new content is complete. Refusal returns a reason, or an empty text when
 * the path may be written; Write returns false and fills in the error.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../support/TempFolder.h"
#include "app/runner/OutputFile.h"

namespace cf {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(OutputFile, TheSavesOwnFilesAreRefusedUnderAnyNameThatReachesThem) {
    TempFolder folder;
    const fs::path data = folder / "data";
    fs::create_directories(data);
    std::ofstream(data / "save.db") << "progress";
    fs::create_symlink(data / "save.db", folder / "link.json");
    fs::create_hard_link(data / "save.db", folder / "hard.json");
    const std::string dataDir = data.string();
    struct Case {
        fs::path path;
        bool refused;
    };
    // The hard link can be recognised only by the file behind it, as its path says nothing of the
    // save. The last two rows show that neither the data folder alone nor the name save.db alone
    // is enough for a refusal.
    const Case cases[] = {
        {data / "save.db", true},     {data / "save.db-wal", true},
        {data / "save.db-shm", true}, {data / "save.db.damaged-2", true},
        {data / "save.lock", true},   {data / ".." / "data" / "save.db", true},
        {folder / "link.json", true}, {folder / "hard.json", true},
        {data / "state.json", false}, {folder / "save.db", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OutputFile::Refusal(c.path, dataDir).empty(), !c.refused) << c.path;
    // The working directory belongs to the whole process, so it is put back for the tests that
    // follow.
    const fs::path cwd = fs::current_path();
    fs::current_path(data);
    EXPECT_FALSE(OutputFile::Refusal("save.db", ".").empty()) << "relative names too";
    fs::current_path(cwd);
    EXPECT_EQ(OutputFile::Refusal(data / "save.db", ""), "") << "a run that keeps saves in memory";
}

TEST(OutputFile, TheTargetChangesOnlyWhenTheWholeFileIsWritten) {
    TempFolder folder;
    const fs::path target = folder / "state.json";
    std::ofstream(target) << "old";
    {
        // Leaving this block destroys the file object without a commit, which must discard "half".
        OutputFile file(target);
        file.stream() << "half";
        EXPECT_EQ(Slurp(target), "old") << "nothing shows before the commit";
    }
    EXPECT_EQ(Slurp(target), "old") << "a write never committed leaves the old file";
    std::string error;
    ASSERT_TRUE(OutputFile::Write(target, "new", error)) << error;
    EXPECT_EQ(Slurp(target), "new");
    // The count comes before link.json is made: is_regular_file follows links, so the link would
    // raise it to 2.
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(folder.path))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1u) << "no temporary file is left behind";
    // Through a link the file it names is replaced, not the link.
    fs::create_symlink(target, folder / "link.json");
    ASSERT_TRUE(OutputFile::Write(folder / "link.json", "linked", error)) << error;
    EXPECT_TRUE(fs::is_symlink(folder / "link.json"));
    EXPECT_EQ(Slurp(target), "linked");
    EXPECT_FALSE(OutputFile::Write(folder / "missing" / "x.json", "x", error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

}  // namespace
}  // namespace cf
