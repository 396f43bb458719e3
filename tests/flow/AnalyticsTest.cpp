/*
 * Checks the ids, order and values of analytics events, and the counter that adds up play time.
 * Analytics sends to whatever recorder was installed with Use, and takes the location and time
 * from Data, so tests set Data first and then read the recorder's list.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "flow/Data.h"
#include "services/Analytics.h"
#include "services/AnalyticsRecorder.h"

namespace cf {
namespace {

class AnalyticsTest : public testing::Test {
protected:
    // Data is reset so that each test starts at location 0 and time 0. Analytics owns the
    // recorder; the pointer kept here is good until the destructor's Reset.
    AnalyticsTest() {
        Data::Reset();
        recorder =
            &static_cast<AnalyticsRecorder&>(Analytics::Use(std::make_unique<AnalyticsRecorder>()));
    }
    ~AnalyticsTest() override { Analytics::Reset(); }

    std::vector<std::string> Ids() const {
        std::vector<std::string> ids;
        for (auto& sent : recorder->events)
            ids.push_back(sent.id);
        return ids;
    }

    AnalyticsRecorder* recorder = nullptr;
};

TEST_F(AnalyticsTest, LevelTagPadsToThreeDigitsAndNeverCuts) {
    const std::pair<int, const char*> cases[] = {
        {0, "Boss000"}, {12, "Boss012"}, {999, "Boss999"}, {1234, "Boss1234"}};
    for (auto [location, tag] : cases) {
        Data::SetLocation(location);
        EXPECT_EQ(Analytics::LevelTag(), tag);
    }
}

TEST_F(AnalyticsTest, OperationsSendTheirEventsInOrderWithTheSavedTime) {
    Data::SetLocation(3);
    Data::SetTime(70);
    Analytics::Play(4, 120);
    Analytics::Fail(2);
    Analytics::Size(5);
    Analytics::LevelUp(6);
    EXPECT_EQ(Ids(), (std::vector<std::string>{
                         "Player:StartSize:Boss003", "Player:StartTime:Boss003",
                         "Player:StartMoney:Boss003", "Player:Fail:Boss003", "Player:Fail2:Boss003",
                         "Player:SizeUp:Boss003", "Player:Size5:Boss003", "Player:LevelUp:Boss003",
                         "Player:Level6:Boss003"}));
    // Play sends size, time and money. Fail, Size and LevelUp each send their number and then the
    // saved time of 70, so 3 + 2 + 2 + 2 makes nine events.
    const float values[] = {4, 70, 120, 2, 70, 5, 70, 6, 70};
    for (size_t i = 0; i < recorder->events.size(); ++i)
        EXPECT_EQ(recorder->events[i].value, values[i]) << recorder->events[i].id;
}

TEST_F(AnalyticsTest, StartSendsTheTimeBeforeTheFirstCountAndCountsOnGameTime) {
    Scene scene(1);
    scene.CreateObject("Analytics").AddComponent<Analytics>();
    ASSERT_EQ(recorder->events.size(), 1u);
    EXPECT_EQ(recorder->events[0].id, "Player:Start:Boss000");
    EXPECT_EQ(recorder->events[0].value, 0);

    scene.Frame(1.0f / 60);
    EXPECT_EQ(Data::time(), 10) << "the first count runs without delay";
    // 600 frames of 1/60 s are ten seconds, enough for one more count of 10.
    for (int i = 0; i < 600; ++i)
        scene.Frame(1.0f / 60);
    EXPECT_EQ(Data::time(), 20);

    // Paused: real seconds pass, game time and the counter do not.
    scene.time.timeScale = 0;
    // Twenty real seconds, which would bring two more counts if game time were running.
    for (int i = 0; i < 1200; ++i)
        scene.Frame(1.0f / 60);
    EXPECT_EQ(Data::time(), 20);
}

}  // namespace
}  // namespace cf
