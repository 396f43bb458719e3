/*
 * Steps a small scene frame by frame and reads back what a shield did to the arrows and enemies
 * that met it. The shield's collider shows whether it is open, its model's local position and
 * scale show the recoil, and an enemy's enabled flag shows the stun. Touches and tweens only
 * advance while frames run, so a shield is set up first, then frames pass, then the state is read.
 * Cases looped inside one test share a scene and clear away their shield and target before the
 * next round.
 */
#include <algorithm>

#include "ArsenalFixture.h"
#include "content/WeaponTemplates.h"
#include "creatures/Player.h"
#include "engine/feedback/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TweenManager.h"
#include "interface/Upgrade.h"
#include "organs/Arrow.h"
#include "organs/Shield.h"

namespace cf {
namespace {

// Attach here hides the base's template of the same name, which is why the call inside it is
// qualified.
class ShieldTest : public ArsenalFixture {
protected:
    Shield& Attach() { return ArsenalFixture::Attach<Shield>(WeaponTemplates::Shield()); }

    // An arrow of the given template flying from start at a cell standing at aim.
    Arrow& Loose(const std::string& id, glm::vec3 start, Cell& aim) {
        Arrow& arrow = *pool->Get<Arrow>(id, nullptr);
        // The arrow is put at its start before Shoot gives it the aim, so the flight begins from
        // there.
        arrow.Prepare(0);
        arrow.transform().SetPosition(start);
        arrow.Shoot(aim);
        return arrow;
    }
};

TEST_F(ShieldTest, AnOpenShieldStopsArrowsOfEitherTeamWithoutHarm) {
    struct Case {
        const char* id;
        Team behind;  // the side of the cell the arrow was aimed at, behind the shield
        glm::vec3 start;
        glm::vec3 cell;
    };
    // An archer's arrow coming at the body, and the creature's own arrow leaving through it.
    for (const Case c : {Case{"EnemyArrow", Team::Player, {0, 0.1f, 7}, {0, 0, -2}},
                         Case{"Arrow", Team::Enemy, {0, 0.1f, -3}, {0, 0, 6}}}) {
        SCOPED_TRACE(c.id);
        Shield& shield = Attach();
        Cell& cell = StillCell(c.cell, c.behind);
        // Bursts add up over both cases, so the count before the shot is kept and the check asks
        // for exactly one more.
        const int bursts = Bursts("arrowHit");
        Arrow& arrow = Loose(c.id, c.start, cell);
        // The arrows start at 7 and 3 units from the origin along z and the cells stand at 2 and
        // 6. An arrow that never left, or that flew through to its cell, therefore ends outside
        // the 1.6 allowed below.
        Seconds(1.2f);
        EXPECT_EQ(cell.health, 100);
        EXPECT_FALSE(arrow.coll->enabled());
        // Stopped at the shield, with its burst there.
        EXPECT_LT(std::abs(arrow.transform().position().z), 1.6f);
        EXPECT_EQ(Bursts("arrowHit"), bursts + 1);
        // Arrows do not shut it.
        EXPECT_TRUE(shield.coll->enabled());
        Seconds(0.5f);
        // The next case uses the same scene: this shield would still stand at the same place, and
        // the old cell could be in the way of the next flight.
        shield.gameObject().SetActive(false);
        scene.Destroy(cell.gameObject());
    }
}

TEST_F(ShieldTest, ATouchingEnemyIsPushedAlongTheShieldsFacingAndStunnedForThreeQuarters) {
    // Two cooldowns show that the shut time scales with the cooldown: 0.75 s for 1, 1.5 s for 2.
    for (const float cooldown : {1.0f, 2.0f}) {
        SCOPED_TRACE(cooldown);
        Shield& shield = Attach();
        shield.cooldown = cooldown;
        // Touching from the front left: the push still goes straight along +z.
        Enemy& enemy = StillEnemy({-0.7f, 0, 1.0f});
        Frames(2);
        ASSERT_FALSE(enemy.enabled());
        EXPECT_FALSE(shield.coll->enabled());
        const glm::vec3 velocity = enemy.body->velocity();
        // The force acts as an impulse: the speed gained is force divided by mass, whatever the
        // length of a frame.
        EXPECT_NEAR(velocity.z, shield.force / enemy.body->mass, 1e-3f);
        EXPECT_NEAR(velocity.x, 0, 1e-4f);
        EXPECT_EQ(enemy.cells.front()->health, 100);
        // Shut, and the enemy drifting, for 3Q.
        float shut = 0;
        // The limit of 3 s, twice the longest expected time, ends the loop if the shield stays
        // shut.
        while (!shield.coll->enabled() && shut < 3) {
            Frames(1);
            shut += 1.0f / 60;
        }
        // The two frames run before the count began are not in it, so the tolerance has to cover
        // them.
        EXPECT_NEAR(shut, 0.75f * cooldown, Slack(1));
        EXPECT_TRUE(enemy.enabled());
        EXPECT_NEAR(shield.model->transform().localPosition().z, 0, 1e-4f);
        EXPECT_EQ(shield.model->transform().localScale(), shield.scale());
        shield.gameObject().SetActive(false);
        scene.Destroy(enemy.gameObject());
        Frames(1);
    }
}

// The checks fall 0.3, 0.6 and 0.85 s after the first enemy is placed. The second enemy arrives at
// the first of them, must be untouched at the next, and must have been pushed by the last, so the
// shield opens in between.
TEST_F(ShieldTest, AnEnemyThatTouchesTheRecoilingShieldIsPushedWhenItOpensAgain) {
    Shield& shield = Attach();
    StillEnemy({0, 0, 1.1f});
    Seconds(0.3f);
    ASSERT_FALSE(shield.coll->enabled());
    // Heavy, so the push barely moves it: it still touches the shield afterwards too.
    Enemy& second = StillEnemy({0.3f, 0, 1.0f}, 1000);
    Seconds(0.3f);
    EXPECT_TRUE(second.enabled());
    // Compared exactly: even a slight push from the shut shield would leave some velocity.
    EXPECT_EQ(second.body->velocity(), glm::vec3(0));
    Seconds(0.25f);
    EXPECT_FALSE(second.enabled());
    EXPECT_NEAR(second.body->velocity().z, shield.force / 1000, 1e-5f);
}

TEST_F(ShieldTest, AWiderShieldRecoilsInProportion) {
    struct Case {
        int width;
        float w;
    };
    // Each level adds a fifth to the width: level 1 gives 1.2, level 5 gives 2.
    for (const Case c : {Case{0, 1}, Case{1, 1.2f}, Case{2, 1.4f}, Case{5, 2}}) {
        SCOPED_TRACE(c.width);
        // Built by hand so that the width level is in place before Use is called.
        Shield& shield = *scene.Instantiate<Shield>(WeaponTemplates::Shield(), &owner.transform());
        shield.shieldWidth = c.width;
        shield.Use(&creature);
        // The plate gets time to reach its full width before it is measured and struck.
        Seconds(0.3f);
        Transform& plate = shield.model->transform();
        EXPECT_NEAR(plate.localScale().x, c.w, 1e-4f);
        EXPECT_NEAR(plate.localScale().y, c.w, 1e-4f);
        EXPECT_NEAR(plate.localScale().z, 1, 1e-4f);
        Enemy& enemy = StillEnemy({0, 0, 1.1f});
        // The punch swings the width out by w / 2 before it settles back.
        float widest = 0;
        float deepest = 0;
        // 50 frames are about 0.83 s, enough for the whole recoil and the return to rest.
        for (int frame = 0; frame < 50; ++frame) {
            Frames(1);
            widest = std::max(widest, plate.localScale().x);
            deepest = std::min(deepest, plate.localPosition().z);
        }
        // Sampling once a frame can miss the exact peak, hence a band: for w = 1.2 the widest
        // sample lies between 1.68 and 1.8.
        EXPECT_GT(widest, 1.4f * c.w);
        EXPECT_LE(widest, 1.5f * c.w + 1e-3f);
        // The depth bound is the same for all four widths; only the sideways swing is measured
        // against w.
        EXPECT_LT(deepest, -0.55f);
        EXPECT_NEAR(plate.localScale().x, c.w, 1e-4f);
        shield.gameObject().SetActive(false);
        scene.Destroy(enemy.gameObject());
        Frames(1);
    }
}

TEST_F(ShieldTest, APlayersShieldTakesTheWidthLevelAndOthersKeepTheirs) {
    GameObject& gameObject = game->gameObject();
    game->upgrade = &gameObject.AddComponent<Upgrade>();
    game->upgrade->levels[static_cast<int>(UpgradeType::ShieldWidth)] = 2;
    Player& player = scene.CreateObject("Player").AddComponent<Player>();
    player.SetEnabled(false);
    // The game has to know both the levels and its player before Use is handed that player.
    game->player = &player;
    Shield& players = *scene.Instantiate<Shield>(WeaponTemplates::Shield(), &player.transform());
    players.Use(&player);
    Shield& others = Attach();
    Seconds(0.3f);
    EXPECT_EQ(players.shieldWidth, 2);
    EXPECT_NEAR(players.model->transform().localScale().x, 1.4f, 1e-4f);
    // The same upgrade level is in force, but this shield's creature is not the game's player.
    EXPECT_EQ(others.shieldWidth, 0);
    EXPECT_NEAR(others.model->transform().localScale().x, 1, 1e-4f);
}

TEST_F(ShieldTest, APooledShieldCutOffMidRecoilComesBackOpen) {
    Shield& shield = Attach();
    StillEnemy({0, 0, 1.1f});
    Seconds(0.2f);
    ASSERT_FALSE(shield.coll->enabled());
    // A level torn down stops every tween, the recoil's too.
    TweenManager::Of(scene).KillAll();
    shield.gameObject().SetActive(false);
    shield.gameObject().SetActive(true);
    EXPECT_TRUE(shield.coll->enabled());
    EXPECT_EQ(shield.model->transform().localPosition().z, 0);
}

}  // namespace
}  // namespace cf
