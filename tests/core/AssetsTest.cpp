/*
 * Checks where assets are looked for: beside the binaries by default, or in the folder that
 * CELLFORGE_ASSETS names, with an error when that folder does not exist.
 */
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../support/TempFolder.h"
#include "engine/core/Assets.h"

namespace cf {
namespace {

using ::testing::HasSubstr;

// Sets CELLFORGE_ASSETS for one test and puts back what was there.
class NamedAssets {
public:
    explicit NamedAssets(const std::string& folder) {
        // The value is copied into a string before setenv runs, since the pointer from getenv may
        // not outlast the change.
        if (const char* was = std::getenv("CELLFORGE_ASSETS")) previous = was;
        setenv("CELLFORGE_ASSETS", folder.c_str(), 1);
    }
    ~NamedAssets() {
        if (previous.empty())
            unsetenv("CELLFORGE_ASSETS");
        else
            setenv("CELLFORGE_ASSETS", previous.c_str(), 1);
    }

private:
    std::string previous;
};

TEST(Assets, TheBuildTreeFindsTheShippedFilesBesideItsBinaries) {
    EXPECT_TRUE(std::filesystem::exists(Assets::Path("translation.csv")));
}

TEST(Assets, TheNamedFolderWinsAndAMissingOneIsNamedInTheError) {
    TempFolder folder;
    const std::filesystem::path own = folder.path;
    {
        // The inner block restores the variable before the next name is set, so the two settings
        // do not overlap.
        NamedAssets named(own.string());
        EXPECT_EQ(Assets::Folder(), own);
    }
    NamedAssets missing("/nonexistent/cellforge-assets");
    try {
        Assets::Folder();
        FAIL() << "a missing folder must be an error";
    } catch (const AssetsError& error) {
        // The message must give both the folder and the variable, so the reader knows what is
        // wrong and where to change it.
        EXPECT_THAT(error.what(), HasSubstr("/nonexistent/cellforge-assets"));
        EXPECT_THAT(error.what(), HasSubstr("CELLFORGE_ASSETS"));
    }
}

}  // namespace
}  // namespace cf
