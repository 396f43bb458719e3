#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../support/TempFolder.h"
#include "services/AnalyticsLog.h"

namespace cf {
namespace {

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

TEST(AnalyticsLogTest, AnUnwritablePlaceDropsEventsQuietly) {
    TempFolder folder;
    AnalyticsLog log((folder / "missing" / "analytics.jsonl").string());
    EXPECT_FALSE(log.isOpen());
    log.Design("Player:Start:Boss000", 0);
    log.Ad(AdAction::Show, AdType::RewardedVideo, "Ad", "Chest");
}

}  // namespace
}  // namespace cf
