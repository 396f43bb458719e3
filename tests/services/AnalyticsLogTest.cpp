/*
 * Checks the analytics log kept on disk as one JSON object per line: appending across runs,
 * rotation by size, going on after a torn line, and a place that cannot be written. An inner block
 * stands for one run of the game. Tests that read the file back do so after the log has left its
 * block, so they see what a finished run leaves behind.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../support/TempFolder.h"
#include "services/AnalyticsLog.h"

namespace cf {
namespace {

// Parsing throws on a line that is not whole JSON, so a torn, merged or blank line fails the
// calling test.
std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(AnalyticsLogTest, AppendsOneJsonLinePerEventAcrossRuns) {
    TempFolder folder;
    const std::string file = (folder / "analytics.jsonl").string();
    {
        AnalyticsLog log(file);
        log.Design("Player:Start:Boss000", 0);
        log.Ad(AdAction::Request, AdType::RewardedVideo, "Ad", "Chest");
    }
    {
        AnalyticsLog log(file);
        log.Design("Settings:Zoom:Boss000", 2);
        log.Ad(AdAction::Show, AdType::Interstitial, "Ad", "Next");
    }
    const std::vector<nlohmann::json> lines = Lines(file);
    ASSERT_EQ(lines.size(), 4u) << "the second run appends";
    EXPECT_EQ(lines[0], (nlohmann::json{{"id", "Player:Start:Boss000"}, {"value", 0}}));
    EXPECT_EQ(lines[1], (nlohmann::json{{"ad", "request"},
                                        {"type", "rewardedVideo"},
                                        {"network", "Ad"},
                                        {"placement", "Chest"}}));
    EXPECT_EQ(lines[2]["value"], 2);
    EXPECT_EQ(lines[3]["ad"], "show");
    EXPECT_EQ(lines[3]["type"], "interstitial");
}

// A game played for months must not fill the disk: past 1 MB the log starts again, the last one
// kept beside it, across runs too.
TEST(AnalyticsLogTest, RotatesAtOneMegabyteKeepingOneOldFile) {
    TempFolder folder;
    const std::filesystem::path file = folder / "analytics.jsonl";
    const std::filesystem::path old = folder / "analytics.jsonl.1";
    // Long ids fill the file quickly. The events amount to more than twice the limit, so the log
    // rotates more than once and the first old file has to give way to a later one.
    const std::string id(100, 'x');
    constexpr int events = 25000;  // about 2.8 MB of lines
    for (int run = 0; run < 2; ++run) {
        AnalyticsLog log(file.string());
        // Values run from 0 to 24999 across both runs, the second starting at 12500, so a gap
        // shows wherever the files are split. A float holds whole numbers of this size exactly.
        for (int i = 0; i < events / 2; ++i)
            log.Design(id, static_cast<float>(run * events / 2 + i));
    }
    ASSERT_TRUE(std::filesystem::exists(old));
    EXPECT_LE(std::filesystem::file_size(file), AnalyticsLog::rotateAt);
    // The old file has reached the limit and may pass it by the line that crossed it; 200 bytes
    // leave room for one such line.
    EXPECT_LE(std::filesystem::file_size(old), AnalyticsLog::rotateAt + 200);
    EXPECT_GE(std::filesystem::file_size(old), AnalyticsLog::rotateAt);
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path))
        ++files;
    EXPECT_EQ(files, 2u);
    const std::vector<nlohmann::json> newest = Lines(file), older = Lines(old);
    ASSERT_FALSE(newest.empty());
    EXPECT_EQ(newest.back()["value"], events - 1) << "nothing of the newest is lost";
    EXPECT_EQ(older.back()["value"].get<int>() + 1, newest.front()["value"].get<int>())
        << "the old file ends where the new one begins";
}

// Where the old file cannot be moved aside (here a folder stands in its place; a read-only data
// folder does the same), the log still stays within its size, keeping its newest whole lines.
TEST(AnalyticsLogTest, ALogThatCannotMoveDropsItsOlderHalf) {
    TempFolder folder;
    const std::filesystem::path file = folder / "analytics.jsonl";
    // The inner folder keeps the obstacle from being empty, so it can be neither replaced by a
    // rename nor removed by a plain delete.
    std::filesystem::create_directories(folder / "analytics.jsonl.1" / "taken");
    const std::string id(100, 'x');
    constexpr int events = 25000;
    {
        AnalyticsLog log(file.string());
        for (int i = 0; i < events; ++i)
            log.Design(id, static_cast<float>(i));
        EXPECT_TRUE(log.isOpen());
    }
    EXPECT_LE(std::filesystem::file_size(file), AnalyticsLog::rotateAt);
    const std::vector<nlohmann::json> lines = Lines(file);  // every line whole
    // Guards against a log that keeps its size by throwing nearly everything away.
    ASSERT_GT(lines.size(), 1000u);
    EXPECT_EQ(lines.back()["value"], events - 1);
    // With no gaps, first value + line count - 1 is the last value: 20000 and 5000 lines would
    // give 24999.
    EXPECT_EQ(lines.front()["value"].get<int>() + static_cast<int>(lines.size()) - 1, events - 1)
        << "a run of the newest events, none missing";
}

// A run that died mid-write leaves half a line; the next run's events stay whole lines.
TEST(AnalyticsLogTest, AnEventAfterABrokenLineStartsItsOwnLine) {
    TempFolder folder;
    const std::filesystem::path file = folder / "analytics.jsonl";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // log opens the file.
    std::ofstream(file) << "{\"id\":\"Player:Start:Boss000\",\"value\":0}\n{\"id\":\"Play";
    {
        AnalyticsLog log(file.string());
        log.Design("Player:Start:Boss001", 1);
    }
    // Lines() cannot be used here, because the half line left in the middle is not valid JSON and
    // would throw.
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(lines[2]),
              (nlohmann::json{{"id", "Player:Start:Boss001"}, {"value", 1}}));
}

TEST(AnalyticsLogTest, AnUnwritablePlaceDropsEventsQuietly) {
    TempFolder folder;
    // The parent folder does not exist and the log does not create it, so it stays closed and both
    // calls below must simply return.
    AnalyticsLog log((folder / "missing" / "analytics.jsonl").string());
    EXPECT_FALSE(log.isOpen());
    log.Design("Player:Start:Boss000", 0);
    log.Ad(AdAction::Show, AdType::RewardedVideo, "Ad", "Chest");
}

}  // namespace
}  // namespace cf
