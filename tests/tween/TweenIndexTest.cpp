#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"

namespace cf {
namespace {

// Operations by key reach exactly the tweens whose target or id is the key, whatever the history
// of the slots: tweens made, re-aimed, renamed, killed and their slots reused, thousands of times,
// checked against a plain list of what should be running.
TEST(TweenIndex, OperationsByKeyReachExactlyTheKeysTweens) {
    Scene scene{3};
    TweenManager& tweens = TweenManager::Of(scene);
    int keys[40];
    struct Made {
        Tween tween;
        const void* target;
        const void* id;
    };
    std::vector<Made> made;
    std::mt19937 random(7);
    auto pick = [&]() -> const void* {
        const int k = static_cast<int>(random() % 41);
        return k == 40 ? nullptr : &keys[k];
    };
    float sink = 0;
    for (int round = 0; round < 4000; ++round) {
        const unsigned what = random() % 10;
        if (what < 5 || made.empty()) {
            const void* target = pick();
            Tween tween = tweens.Virtual(0, 1, 100, [&sink](float v) { sink = v; });
            tween.SetTarget(TweenTarget::Key(target));
            made.push_back({tween, target, nullptr});
        } else if (what < 7) {
            Made& m = made[random() % made.size()];
            m.id = pick();
            m.tween.SetId(m.id);
        } else if (what < 8) {
            Made& m = made[random() % made.size()];
            m.target = pick();
            m.tween.SetTarget(TweenTarget::Key(m.target));
        } else {
            const void* key = pick();
            int expected = 0;
            for (const Made& m : made)
                expected += key && (m.target == key || m.id == key);
            ASSERT_EQ(tweens.Pause(key), expected) << round;
            ASSERT_EQ(tweens.Play(key), expected) << round;
            ASSERT_EQ(tweens.Kill(key), expected) << round;
            std::erase_if(made,
                          [&](const Made& m) { return key && (m.target == key || m.id == key); });
        }
        if (round % 500 == 0) scene.Frame(1.0f / 60.0f);
    }
    EXPECT_EQ(tweens.activeCount(), static_cast<int>(made.size()));
}

// An OnKill that kills by another key while a kill by key is under way: both reach their own.
TEST(TweenIndex, AKillInsideAKillReachesItsOwnKey) {
    Scene scene{3};
    TweenManager& tweens = TweenManager::Of(scene);
    int first = 0, second = 0;
    int inner = -1;
    for (int i = 0; i < 3; ++i)
        tweens.Virtual(0, 1, 10, [](float) {}).SetTarget(TweenTarget::Key(&second));
    tweens.Virtual(0, 1, 10, [](float) {}).SetTarget(TweenTarget::Key(&first)).OnKill([&] {
        inner = tweens.Kill(&second);
    });
    tweens.Virtual(0, 1, 10, [](float) {}).SetTarget(TweenTarget::Key(&first));
    EXPECT_EQ(tweens.Kill(&first), 2);
    EXPECT_EQ(inner, 3);
    EXPECT_EQ(tweens.activeCount(), 0);
}

}  // namespace
}  // namespace cf
