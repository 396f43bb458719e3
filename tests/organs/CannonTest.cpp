#include <algorithm>
#include <vector>

#include "ArsenalFixture.h"
#include "content/WeaponTemplates.h"
#include "engine/feedback/FeedbackLog.h"
#include "engine/feedback/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TweenManager.h"
#include "interface/CameraKick.h"
#include "organs/Cannon.h"
#include "organs/Effect.h"
#include "organs/Grenade.h"

namespace cf {
namespace {

class CannonTest : public ArsenalFixture {
protected:
    Cannon& Attach(int explosionRadiusRate = 0, float cooldown = 2) {
        return ArsenalFixture::Attach<Cannon>(WeaponTemplates::Cannon(), [=](Cannon& cannon) {
            cannon.explosionRadiusRate = explosionRadiusRate;
            cannon.cooldown = cooldown;
        });
    }
    static Grenade* Loaded(const Cannon& cannon) {
        return cannon.parentPos->gameObject().GetComponentInChildren<Grenade>();
    }
    // Runs until the loaded grenade leaves, at most seconds; none if it did not.
    Grenade* NextShot(const Cannon& cannon, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            Grenade* loaded = Loaded(cannon);
            Frames(1);
            if (loaded && loaded->transform().parent() == &level->transform()) return loaded;
        }
        return nullptr;
    }
};

class CannonCycle : public CannonTest, public ::testing::WithParamInterface<float> {};

TEST_P(CannonCycle, ItLoadsSquatsAndShootsOncePerCooldown) {
    const float cooldown = GetParam();
    Target({0, 0, 6});
    Attach(0, cooldown);
    // The first run loads (2Q) and finds no creature yet (Q); each later run squats (Q), shoots,
    // recovers (Q) and the next one loads again.
    const std::vector<float> shots = Launches<Grenade>(3.3f * cooldown);
    ASSERT_EQ(shots.size(), 3u);
    for (size_t i = 0; i < shots.size(); ++i)
        EXPECT_NEAR(shots[i], cooldown * static_cast<float>(i + 1),
                    Slack(2 * static_cast<int>(i) + 2))
            << i;
}

INSTANTIATE_TEST_SUITE_P(Cooldowns, CannonCycle, ::testing::Values(2.0f, 1.0f));

TEST_F(CannonTest, AGrenadeLobsForOneSecondOntoWhereItsTargetStoodAtTheShot) {
    Cell& target = Target({2, 0, 7});
    Cannon& cannon = Attach();
    Grenade* grenade = NextShot(cannon, 3);
    ASSERT_NE(grenade, nullptr);
    const float shot = scene.time.time;
    const glm::vec3 start = grenade->transform().position();
    const glm::vec3 spot = target.transform().position();
    // The target walks away as soon as the grenade is in the air.
    target.transform().SetPosition({-6, 0, 7});
    const int explosions = Bursts("explosion");
    float highest = 0;
    while (Bursts("explosion") == explosions && scene.time.time < shot + 2) {
        Frames(1);
        const float along = glm::clamp((scene.time.time - shot), 0.0f, 1.0f);
        const glm::vec3 straight = start + (spot - start) * along;
        highest = std::max(highest, grenade->transform().position().y - straight.y);
    }
    EXPECT_NEAR(scene.time.time - shot, 1, 1.5f / 60);
    EXPECT_LT(glm::length(grenade->transform().position() - spot), 1e-3f);
    // Up by jumpPower over the straight way at the middle of the hop; the hop eases the climb
    // from the muzzle's height down to the ground, so the way is not quite straight.
    EXPECT_NEAR(highest, static_cast<float>(grenade->jumpPower), std::abs(start.y - spot.y));
    Seconds(1);
    EXPECT_EQ(target.health, 100);
    EXPECT_TRUE(grenade->inPool());
}

class CannonBlast : public CannonTest, public ::testing::WithParamInterface<int> {};

TEST_P(CannonBlast, TheGrenadeSwellsToOnePlusItsRadiusAndHurtsWhatTheSwellReaches) {
    const int rate = GetParam();
    const float radius = static_cast<float>(rate) / 3 + 1;
    Cell& target = Target({0, 0, 7});
    // Inside the swell of every level, and outside that of any.
    Cell& near = StillCell({1.2f, 0, 7});
    Cell& far = StillCell({3.6f, 0, 7});
    Cannon& cannon = Attach(rate);
    Grenade* grenade = NextShot(cannon, 3);
    ASSERT_NE(grenade, nullptr);
    EXPECT_FLOAT_EQ(grenade->explosionRadius, radius);
    Seconds(0.99f);
    float largest = 0;
    for (int frame = 0; frame < 20; ++frame) {
        Frames(1);
        largest = std::max(largest, grenade->transform().localScale().x);
    }
    EXPECT_NEAR(largest, 1 + radius, 0.02f * radius);
    EXPECT_LT(target.health, 100);
    EXPECT_LT(near.health, 100);
    EXPECT_EQ(far.health, 100);
    EXPECT_EQ(Bursts("explosion"), 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, CannonBlast, ::testing::Values(0, 1, 2, 3));

TEST_F(CannonTest, AGrenadeLoadedWhenALevelEndedIsFullSizeWhenTheCannonReturns) {
    Cannon& cannon = Attach();
    Seconds(0.3f);
    Grenade* loaded = Loaded(cannon);
    ASSERT_NE(loaded, nullptr);
    EXPECT_LT(loaded->transform().localScale().x, 0.9f);
    TweenManager::Of(scene).KillAll();
    cannon.gameObject().SetActive(false);
    cannon.gameObject().SetActive(true);
    EXPECT_EQ(Loaded(cannon), loaded);
    EXPECT_EQ(loaded->transform().localScale(), glm::vec3(1));
}

}  // namespace
}  // namespace cf

namespace cf {
namespace {

TEST_F(CannonTest, EveryKillByAGrenadeKicksTheCameraAndAHurtAloneDoesNot) {
    GameObject& eye = scene.CreateObject("Camera");
    CameraKick& kick = eye.AddComponent<CameraKick>();
    Effect::active()->cameraKick = &kick;
    Cell& hurt = Target({0, 0, 7});
    Cell& killed = StillCell({0.6f, 0, 7});
    Cell& alsoKilled = StillCell({-0.6f, 0, 7});
    killed.health = alsoKilled.health = 1;
    Cannon& cannon = Attach(3);
    ASSERT_NE(NextShot(cannon, 3), nullptr);
    Seconds(1.3f);
    EXPECT_LT(hurt.health, 100);
    EXPECT_GT(hurt.health, 0);
    EXPECT_EQ(killed.health, 0);
    EXPECT_EQ(alsoKilled.health, 0);
    // Two kills in one blast: the second restarts the kick rather than adding to it.
    EXPECT_EQ(scene.system<FeedbackLog>().kicks(), 2);
    EXPECT_EQ(Bursts("explosion"), 1);
}

}  // namespace
}  // namespace cf
