#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace cf {
namespace {

struct Loop {
    std::string name;
    glm::vec3 start;
    glm::vec3 end;
    float duration;
    Ease ease;
    LoopType loopType;
    float delay;
};

// Frame lengths that land on cycle ends, cross several cycles at once, fall below the no-op
// threshold and stand still at a time scale of 0.
const std::vector<float> frames = {1.0f / 60, 1.0f / 60, 0.25f, 1e-7f, 1.0f / 30, 1.7f,
                                   0.0f,      0.5f,      0.01f, 2.3f,  1.0f / 60};

class ScaleLoop : public ::testing::Test {
protected:
    ScaleLoop() { scene.time.maximumDeltaTime = 100; }

    void Step(float dt) { scene.Frame(dt); }

    Scene scene{5};
    TweenManager& tweens = TweenManager::Of(scene);
};

// A shared loop shows, frame for frame and to the last bit, what an endless scale tween with the
// same settings shows, through its delay, paused by its transform and played again.
TEST_F(ScaleLoop, ShowsWhatItsTweenShowsFrameForFrame) {
    const std::vector<Loop> loops = {
        {"breath", {1, 1, 0.9f}, {1, 1, 1.1f}, 0.5f, Ease::InOutSine, LoopType::Yoyo, 0.37f},
        {"no delay", {1, 1, 0.9f}, {1, 1, 1.1f}, 0.5f, Ease::InOutSine, LoopType::Yoyo, 0},
        {"restart", {2, 1, 0}, {0, 3, 1}, 0.3f, Ease::OutBack, LoopType::Restart, 0.05f},
        {"long delay", {1, 1, 1}, {2, 2, 2}, 0.7f, Ease::OutQuad, LoopType::Yoyo, 1.9f},
    };
    for (const Loop& c : loops) {
        SCOPED_TRACE(c.name);
        Transform& cored = scene.CreateObject("cored").transform();
        Transform& looped = scene.CreateObject("looped").transform();
        cored.SetLocalScale(c.start);
        looped.SetLocalScale(c.start);
        Tweens::Scale(cored, c.end, c.duration)
            .SetEase(c.ease)
            .SetDelay(c.delay)
            .SetLoops(-1, c.loopType);
        Tweens::ScaleLoop(looped, c.end, c.duration, c.ease, c.loopType, c.delay);
        const int running = tweens.activeCount();
        for (int round = 0; round < 3; ++round) {
            for (size_t i = 0; i < frames.size(); ++i) {
                if (i == 4) {
                    EXPECT_EQ(tweens.Pause(&cored), 1);
                    EXPECT_EQ(tweens.Pause(&looped), 1);
                }
                if (i == 7) {
                    EXPECT_EQ(tweens.Play(&cored), 1);
                    EXPECT_EQ(tweens.Play(&looped), 1);
                }
                scene.time.timeScale = frames[i] == 0.0f ? 0.0f : 1.0f;
                Step(frames[i] == 0.0f ? 0.1f : frames[i]);
                ASSERT_EQ(looped.localScale(), cored.localScale())
                    << "round " << round << ", frame " << i;
            }
        }
        scene.time.timeScale = 1;
        EXPECT_EQ(tweens.activeCount(), running) << "endless: neither completes";
        EXPECT_EQ(tweens.Complete(&looped), 0) << "an endless loop cannot complete";
        EXPECT_EQ(tweens.Kill(&cored, true), 1);
        EXPECT_EQ(tweens.Kill(&looped, true), 1);
        const glm::vec3 kept = looped.localScale();
        Step(0.2f);
        EXPECT_EQ(looped.localScale(), kept) << "killed in place, even when completing";
        EXPECT_EQ(tweens.activeCount(), running - 2);
        scene.Destroy(cored.gameObject());
        scene.Destroy(looped.gameObject());
    }
}

// Of two tweens on one scale the later made wins, whichever of them is a loop.
TEST_F(ScaleLoop, ATweenMadeLaterOnTheSameTransformStillWins) {
    Transform& first = scene.CreateObject("loop first").transform();
    Tweens::ScaleLoop(first, glm::vec3(2), 1, Ease::Linear, LoopType::Yoyo);
    Tweens::Scale(first, glm::vec3(-1), 1).SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_EQ(first.localScale(), glm::vec3(0.25f)) << "from the loop's 1.5, half way to -1";

    Transform& second = scene.CreateObject("loop second").transform();
    Tweens::Scale(second, glm::vec3(-1), 1).SetEase(Ease::Linear);
    Tweens::ScaleLoop(second, glm::vec3(2), 1, Ease::Linear, LoopType::Yoyo);
    Step(0.5f);
    EXPECT_EQ(second.localScale(), glm::vec3(1)) << "from the tween's 0, half way to 2";
    EXPECT_EQ(tweens.Kill(&second), 2);
    EXPECT_EQ(tweens.KillAll(), 1) << "the first transform's loop; its tween has completed";
    EXPECT_EQ(tweens.activeCount(), 0);
}

// A loop dies with its object, destroyed before or after the tick, and the loops that took the
// freed places go on (the sanitizer build watches the freed memory).
TEST_F(ScaleLoop, DiesWithItsObjectAndTheOthersGoOn) {
    std::vector<GameObject*> objects;
    for (int i = 0; i < 6; ++i) {
        objects.push_back(&scene.CreateObject("cell" + std::to_string(i)));
        Tweens::ScaleLoop(objects.back()->transform(), glm::vec3(2), 1, Ease::Linear,
                          LoopType::Restart);
    }
    Step(0.25f);
    scene.Destroy(*objects[0]);
    scene.Destroy(*objects[3]);
    Step(0.25f);
    EXPECT_EQ(tweens.activeCount(), 4);
    for (int i : {1, 2, 4, 5})
        EXPECT_EQ(objects[i]->transform().localScale(), glm::vec3(1.5f)) << i;
    EXPECT_EQ(tweens.Kill(&objects[5]->transform()), 1);
    EXPECT_EQ(tweens.Kill(&objects[5]->transform()), 0);
    scene.Destroy(*objects[1]);
    Step(0.25f);
    EXPECT_EQ(tweens.activeCount(), 2);
    for (int i : {2, 4})
        EXPECT_EQ(objects[i]->transform().localScale(), glm::vec3(1.75f)) << i;
}

}  // namespace
}  // namespace cf
