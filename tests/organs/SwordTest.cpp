#include <deque>
#include <vector>

#include "OrganFixture.h"
#include "content/ContentTables.h"
#include "content/SwordTemplate.h"
#include "creatures/Player.h"
#include "engine/feedback/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TweenManager.h"
#include "flow/Game.h"
#include "interface/Upgrade.h"
#include "organs/Limb.h"
#include "organs/Sword.h"

namespace cf {
namespace {

// The sting cycle's timings are read against a sword of one-second stings, whatever the shipped
// tables tune.
Template OneSecondSword() {
    OrganValues values = ContentTables::Current().organs;
    values.swordCooldown = 1;
    return SwordTemplate::Build(values);
}

class SwordTest : public OrganFixture {
protected:
    // The sword goes on the creature as Player.Upgrade puts organs on: enabled first, then used.
    Sword& Attach(int swordLength = 0) {
        Sword& sword = *scene.Instantiate<Sword>(OneSecondSword(), &creature.transform());
        sword.swordLength = swordLength;
        sword.Use(&creature);
        return sword;
    }

    // Records the game time of every hit a cell takes.
    std::vector<float>& Hits(Cell& cell) {
        auto& times = hits.emplace_back();
        cell.onDamage.add([this, &times](int) { times.push_back(scene.time.time); });
        return times;
    }

    // A deque: references to earlier entries survive later ones.
    std::deque<std::vector<float>> hits;
};

TEST_F(SwordTest, UseSetsScaleAndReachFromTheLengthLevel) {
    struct Case {
        int level;
        float reach;
    };
    for (const Case c : {Case{0, 3}, Case{1, 3.6f}, Case{2, 4.2f}, Case{3, 4.8f}}) {
        Sword& sword = Attach(c.level);
        Seconds(0.5f);
        EXPECT_FLOAT_EQ(sword.range, c.reach);
        EXPECT_NEAR(sword.model->transform().localScale().x, c.reach / 3, 1e-4f);
        // Not the player: the template's level stays.
        EXPECT_EQ(sword.swordLength, c.level);
    }
}

TEST_F(SwordTest, ThePlayersSwordTakesTheUpgradeLevel) {
    GameObject& gameObject = scene.CreateObject("Game");
    Game& game = gameObject.AddComponent<Game>();
    game.SetEnabled(false);
    game.upgrade = &gameObject.AddComponent<Upgrade>();
    game.upgrade->levels[static_cast<int>(UpgradeType::SwordLength)] = 2;
    Player& player = scene.CreateObject("Player").AddComponent<Player>();
    player.SetEnabled(false);
    game.player = &player;
    Sword& sword = *scene.Instantiate<Sword>(OneSecondSword(), &player.transform());
    sword.Use(&player);
    EXPECT_EQ(sword.swordLength, 2);
    EXPECT_FLOAT_EQ(sword.range, 4.2f);
}

TEST_F(SwordTest, ACellInTheBladeIsStungOnceASecondAtThreeQuartersOfEachSting) {
    Cell& target = EnemyCell({0, 0, 2});
    creature.targets.Add(&target);
    // Not a target, but inside the blade as well.
    Cell& bystander = EnemyCell({0, 0, 1});
    std::vector<float>& onTarget = Hits(target);
    std::vector<float>& onBystander = Hits(bystander);
    Attach();
    Seconds(3.1f);
    // The first step finds both in the volume. The first run, started when the sword was
    // enabled and before Use gave it its creature, waits a quarter; from then on every one-second
    // sting switches the volume back on at three quarters, 1 s, 2 s and 3 s in, and the volume
    // reports what it overlaps (each run starts a frame after the last one ended).
    ASSERT_EQ(onTarget.size(), 4u);
    EXPECT_LT(onTarget[0], 0.05f);
    for (size_t i = 1; i < onTarget.size(); ++i)
        EXPECT_NEAR(onTarget[i], static_cast<float>(i), 0.1f) << i;
    EXPECT_EQ(onBystander.size(), 4u);
    EXPECT_EQ(target.health, 96);
}

TEST_F(SwordTest, WithoutATargetItSwaysAndWaitsAQuarterAtATime) {
    Sword& sword = Attach();
    Seconds(1);
    EXPECT_TRUE(sword.limb->enabled());
    EXPECT_TRUE(sword.coll->enabled());
    // A target that comes into reach is taken up by the next run, within a quarter second.
    Cell& target = EnemyCell({1.5f, 0, 2});
    creature.targets.Add(&target);
    int waited = 0;
    while (sword.limb->enabled() && waited < 60) {
        Frames(1);
        ++waited;
    }
    EXPECT_LE(waited, 17);
    // Aimed by a quarter, thrust by a half: the volume goes off for the third quarter.
    Seconds(0.5f);
    EXPECT_FALSE(sword.coll->enabled());
    EXPECT_FALSE(sword.limb->enabled());
    const glm::vec3 aim = sword.model->transform().forward();
    EXPECT_NEAR(glm::dot(aim, glm::normalize(glm::vec3(1.5f, 0, 2))), 1, 1e-3f);
    Seconds(0.25f);
    EXPECT_TRUE(sword.coll->enabled());
    EXPECT_TRUE(sword.limb->enabled());
}

TEST_F(SwordTest, TheThrustReachesCellsPastTheRestingBlade) {
    // 4.5 units out: beyond the 3.15 of the blade at rest, inside its stretch of 2.5 times.
    Cell& target = EnemyCell({0, 0, 4.5f});
    creature.targets.Add(&target);
    Sword& sword = Attach();
    sword.range = 5;  // a template with a longer reach than its blade
    std::vector<float>& times = Hits(target);
    Seconds(1);
    ASSERT_FALSE(times.empty());
    // During the thrust of the second run, from 0.5 s to 0.75 s.
    EXPECT_GT(times.front(), 0.5f);
    EXPECT_LT(times.front(), 0.75f);
}

// A level torn down stops every tween where it is; the pool then puts the sword away and hands it
// out again, switched off and on.
TEST_F(SwordTest, ASwordTornDownMidStingComesBackAtRest) {
    Cell& target = EnemyCell({0, 0, 2});
    creature.targets.Add(&target);
    Sword& sword = Attach();
    // The second run aims from 0.25 s, thrusts from 0.5 s and has its volume off from 0.75 s.
    for (float into : {0.6f, 0.85f}) {
        Seconds(into);
        TweenManager::Of(scene).KillAll();
        creature.targets.Clear();
        sword.gameObject().SetActive(false);
        sword.gameObject().SetActive(true);
        Frames(1);
        const Transform& model = sword.model->transform();
        EXPECT_TRUE(sword.coll->enabled()) << into;
        EXPECT_TRUE(sword.limb->enabled()) << into;
        EXPECT_EQ(model.localScale(), glm::vec3(1)) << into;
        EXPECT_NEAR(model.localRotation().w, 1, 1e-6f) << into;
        creature.targets.Add(&target);
        Seconds(0.5f - 1.0f / 60);
    }
}

TEST_F(SwordTest, ALengthUpgradeDuringAStingLeavesTheLevelsScale) {
    Cell& target = EnemyCell({0, 0, 2});
    creature.targets.Add(&target);
    Sword& sword = Attach();
    // Grows over the aim and into the thrust, and once more in the middle of a thrust.
    for (float at : {0.3f, 0.6f}) {
        Seconds(at);
        sword.swordLength += 1;
        sword.Use(&creature);
        Seconds(1.0f - at);
        const glm::vec3 level(1 + 0.2f * static_cast<float>(sword.swordLength));
        const glm::vec3 scale = sword.model->transform().localScale();
        EXPECT_NEAR(scale.x, level.x, 1e-4f) << at;
        EXPECT_NEAR(scale.y, level.y, 1e-4f) << at;
        EXPECT_NEAR(scale.z, level.z, 1e-4f) << at;
    }
}

}  // namespace
}  // namespace cf
