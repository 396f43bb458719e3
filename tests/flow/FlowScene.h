#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/GameScene.h"
#include "creatures/Player.h"
#include "engine/core/Scene.h"
#include "engine/feedback/FeedbackLog.h"
#include "engine/ui/Canvas.h"
#include "flow/Data.h"
#include "flow/Game.h"
#include "interface/Scheme.h"
#include "interface/Upgrade.h"
#include "services/Analytics.h"
#include "services/AnalyticsRecorder.h"

namespace cf {

// The real game scene on fresh saves, run in headless 1/60 s frames. Saved values a test wants
// at start-up are set before Build.
class FlowScene : public testing::Test {
protected:
    static constexpr float frameTime = 1.0f / 60.0f;

    FlowScene() {
        Data::Reset();
        Analytics::Reset();
    }

    Game& Build() {
        game = &GameScene::Build(scene);
        return *game;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            scene.Frame(frameTime);
    }
    void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0f))); }
    // Runs frames until done holds; false when it still fails after seconds of real time.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        const int budget = static_cast<int>(std::lround(seconds * 60.0f));
        for (int i = 0; i < budget; ++i) {
            if (done()) return true;
            scene.Frame(frameTime);
        }
        return done();
    }
    // Start-up through the opening of the first build phase.
    void ReachBuildPhase() {
        ASSERT_TRUE(RunUntil([&] { return game->scheme->enabled(); }, 3)) << "build mode opens";
    }
    // Three cells side by side, saved as a body the build mode rebuilds; set before Build.
    static void SaveBody() {
        Data::SetVectors("Points", {{0, 0, 0}, {0.95f, 0, 0}, {0.475f, 0, 0.8227f}});
        Data::SetInts("Indices", {-1, 0, 0});
    }
    // From start-up (with a saved body) through the play button, the camera's turn and the
    // opening choices, to the game running at its speed's scale.
    void ReachPlay() {
        ReachBuildPhase();
        Seconds(0.6f);
        game->scheme->Play();
        ASSERT_TRUE(RunUntil([&] { return game->player && game->player->level >= 1; }, 3))
            << "the camera reaches the play pose and the creature starts";
        Upgrade& choice = *game->upgrade;
        ASSERT_TRUE(RunUntil(
            [&] {
                if (choice.enabled() && !choice.offered().empty())
                    choice.Select(choice.offered().front());
                return !choice.canvas->isShown();
            },
            5));
        // The last choice's close ramps the scale to the speed's.
        Seconds(0.5f);
        ASSERT_EQ(scale(), game->timeScale);
    }
    float scale() const { return scene.time.timeScale; }
    int Sounds(const std::string& name) {
        auto& counts = scene.system<FeedbackLog>().sounds();
        auto found = counts.find(name);
        return found == counts.end() ? 0 : found->second;
    }
    int Bursts(const std::string& name) {
        auto& counts = scene.system<FeedbackLog>().bursts();
        auto found = counts.find(name);
        return found == counts.end() ? 0 : found->second;
    }
    std::vector<std::string> analyticsIds() const {
        std::vector<std::string> ids;
        if (auto* recorder = dynamic_cast<const AnalyticsRecorder*>(&Analytics::sink()))
            for (const auto& sent : recorder->events)
                ids.push_back(sent.id);
        return ids;
    }
    int Pulses() {
        return scene.system<FeedbackLog>().lightPulses() +
               scene.system<FeedbackLog>().mediumPulses();
    }

    Scene scene{1};
    Game* game = nullptr;
};

}  // namespace cf
