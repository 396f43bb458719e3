#include <cmath>

#include "WorldFixture.h"
#include "creatures/Health.h"
#include "engine/core/Maths.h"

namespace cf {
namespace {

using LocationTest = WorldFixture;

TEST_F(LocationTest, LimitsGrowWithTheLocationIndexUpToTheirCaps) {
    struct Case {
        int index;
        int startCount, maxExperience, maxEnemies;
    };
    const Case cases[] = {{0, 20, 150, 40},    {2, 22, 200, 60},           {10, 30, 400, 140},
                          {11, 31, 425, 150},  {20, 40, 650, 150},         {34, 40, 1000, 150},
                          {60, 40, 1000, 150}, {2000000000, 40, 1000, 150}};
    Location& world = CreateLocation();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        Data::SetLocation(c.index);
        EXPECT_EQ(world.startCount(), c.startCount);
        EXPECT_EQ(world.maxExperience(), c.maxExperience);
        EXPECT_EQ(world.maxEnemies(), c.maxEnemies);
    }
    Data::SetCreative(true);
    for (int index : {0, 11, 50}) {
        Data::SetLocation(index);
        EXPECT_EQ(world.maxEnemies(), 200);
    }
}

TEST_F(LocationTest, TheOpeningBurstSpawnsOneEnemyAFrameOnTheCircle) {
    player->level = 1;
    Location& world = CreateLocation();
    EXPECT_FLOAT_EQ(world.timer, 40);
    world.SetEnabled(true);
    for (int frame = 1; frame <= 20; ++frame) {
        Frames(1);
        ASSERT_EQ(world.enemies.size(), static_cast<size_t>(frame));
    }
    for (const Enemy* enemy : world.enemies) {
        const glm::vec3 at = enemy->transform().position();
        EXPECT_NEAR(std::hypot(at.x, at.z), world.range, 1e-3f);
        EXPECT_FLOAT_EQ(at.y, 0);
        // Facing the player at the centre.
        EXPECT_NEAR(glm::dot(enemy->transform().forward(), -at / world.range), 1, 1e-4f);
    }
    // Then (0 × 0.25 + 1) / 2 spawns a second: one more within the next two seconds.
    Seconds(1.9f);
    EXPECT_EQ(world.enemies.size(), 21u);
    EXPECT_EQ(Count("Worm"), 0);  // below level 4, only the first kind
}

TEST_F(LocationTest, WithoutALevelAtIndexZeroTheTimerStandsStillAfterTheBurst) {
    Location& world = CreateLocation();
    world.SetEnabled(true);
    Seconds(5);
    // 40 of timer is worth 19 spawns: the twentieth needs the timer above 2, and it stays at 2.
    EXPECT_EQ(world.enemies.size(), 19u);
    EXPECT_FLOAT_EQ(world.timer, world.interval);
}

TEST_F(LocationTest, ANewKindJoinsEveryFourLevels) {
    struct Case {
        int level;
        bool worms;
    };
    for (const Case c : {Case{3, false}, Case{4, true}, Case{7, true}, Case{100, true}}) {
        SCOPED_TRACE(c.level);
        player->level = c.level;
        Location& world = CreateLocation();
        world.SetEnabled(true);
        Seconds(1);
        EXPECT_GT(Count("Small"), 0);
        EXPECT_EQ(Count("Worm") > 0, c.worms);
        EXPECT_EQ(Count("Small") + Count("Worm"), static_cast<int>(world.enemies.size()));
        world.Destroy();
        Frames(1);
    }
}

TEST_F(LocationTest, AFullListRefusesSpawnsAndTheBossBarStandsStill) {
    player->level = 100;  // a spawn every frame
    Location& world = CreateLocation();
    world.SetEnabled(true);
    Seconds(2);
    // A list of exactly 40 still accepts one more.
    ASSERT_EQ(world.enemies.size(), 41u);
    const int filled = world.experience;
    Frames(30);
    EXPECT_EQ(world.enemies.size(), 41u);
    EXPECT_EQ(world.experience, filled);
    // Still consumed by the refused spawns: 30 frames bring 50 of timer, and none of it stays.
    EXPECT_LE(world.timer, world.interval + 100.0f / 60);
    EXPECT_EQ(world.TrySpawn(world.enemyPrefabs[0], {}, false), nullptr);
    EXPECT_NE(world.TrySpawn(world.enemyPrefabs[0], {}, true), nullptr);
}

// The world stocks the pool for what its limits can have out before it is played: the opening
// kind alone up to the limit and one more, a later kind its share of that, the boss, and the
// cores such a crowd leaves at a win. Playing it to that point then makes no object.
TEST_F(LocationTest, AWorldStocksThePoolForItsFullCrowdBeforeItIsPlayed) {
    Location& world = CreateLocation();
    const size_t objects = scene.objectCount();
    auto spawn = [&world](int kind, int count) {
        for (int i = 0; i < count; ++i)
            ASSERT_NE(
                world.TrySpawn(world.enemyPrefabs[static_cast<size_t>(kind)],
                               {3.0f * static_cast<float>(i), 0, -20.0f - 3.0f * kind}, false),
                nullptr);
    };
    spawn(0, 41);
    world.KillEnemies();
    world.CollectCores();
    Seconds(3);
    ASSERT_TRUE(world.cores.empty());
    // Then a crowd at the limit of which the worms (worth 4 each) make half, and the boss.
    spawn(0, 19);
    spawn(1, 21);
    ASSERT_NE(world.TrySpawn(world.bossPrefab, {0, 0, 20}, true), nullptr);
    world.KillEnemies();
    EXPECT_EQ(world.cores.size(), 19u + 21u * 4u + 17u);
    EXPECT_EQ(scene.objectCount(), objects);
}

TEST_F(LocationTest, ASpawnThatFillsTheBarBringsTheBossPastTheLimit) {
    player->level = 100;
    Location& world = CreateLocation();
    for (int i = 0; static_cast<int>(world.enemies.size()) < world.maxEnemies(); ++i)
        world.TrySpawn(world.enemyPrefabs[1], {10.0f + 3.0f * static_cast<float>(i), 0, -20},
                       false);
    world.experience = world.maxExperience() - 1;  // either kind fills it, a worm overflows it
    world.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(world.experience, world.maxExperience());
    EXPECT_FALSE(world.enabled());
    ASSERT_NE(world.boss(), nullptr);
    EXPECT_EQ(world.enemies.size(), static_cast<size_t>(world.maxEnemies() + 2));
    EXPECT_EQ(world.enemies.back(), world.boss());
    EXPECT_EQ(world.boss()->transform().position(), glm::vec3(0, 0, world.range));
    // Off: the timer spawns nothing more.
    Seconds(1);
    EXPECT_EQ(world.enemies.size(), static_cast<size_t>(world.maxEnemies() + 2));
}

TEST_F(LocationTest, TheBossBarCountsOnlyTheTimersSpawns) {
    player->level = 1;
    Location& world = CreateLocation();
    world.TrySpawn(world.enemyPrefabs[1], {5, 0, 0}, false);
    EXPECT_EQ(world.experience, 0);
    world.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(world.experience, 1);  // one small enemy
}

TEST_F(LocationTest, AKillDropsACorePerPointOfExperienceOnTheGroundNearby) {
    Location& world = CreateLocation();
    Enemy* worm = world.TrySpawn(world.enemyPrefabs[1], {4, 0, 6}, false);
    ASSERT_NE(worm, nullptr);
    EXPECT_EQ(worm->experience(), 4);
    worm->cells.front()->TakeDamage(2, {4, 0, 6});
    EXPECT_TRUE(world.enemies.empty());
    EXPECT_TRUE(worm->inPool());
    ASSERT_EQ(world.cores.size(), 4u);
    Seconds(0.5f);
    for (const Core* core : world.cores) {
        const glm::vec3 at = core->transform().position();
        EXPECT_FLOAT_EQ(at.y, 0);
        EXPECT_LE(std::hypot(at.x - 4, at.z - 6), 3 + 1e-4f);
        EXPECT_EQ(core->transform().parent(), &world.transform());
    }
}

TEST_F(LocationTest, KillingEnemiesFromOutsideDropsTheirCoresOnce) {
    Location& world = CreateLocation();
    Enemy* worm = world.TrySpawn(world.enemyPrefabs[1], {4, 0, 6}, false);
    Enemy* small = world.TrySpawn(world.enemyPrefabs[0], {-4, 0, 6}, false);
    int raised = 0;
    worm->onKill.add([&raised](Enemy*) { ++raised; });
    world.KillEnemies();
    // The first cell's death enters Kill again; the outer call raises onKill a second time.
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(world.cores.size(), 5u);
    EXPECT_TRUE(world.enemies.empty());
    EXPECT_TRUE(worm->inPool());
    EXPECT_TRUE(small->inPool());
    for (const Cell* cell : worm->cells)
        EXPECT_EQ(cell->health, 0);
}

TEST_F(LocationTest, ASideCellFallsAloneAndTheFirstCellEndsTheEnemy) {
    Location& world = CreateLocation();
    Enemy* worm = world.TrySpawn(world.enemyPrefabs[1], {4, 0, 6}, false);
    worm->cells[2]->TakeDamage(1, {});
    EXPECT_FALSE(worm->cells[2]->gameObject().activeSelf());
    EXPECT_EQ(world.enemies.size(), 1u);
    EXPECT_TRUE(world.cores.empty());
    worm->cells[0]->TakeDamage(1, {});
    EXPECT_EQ(worm->health(), 2);  // mirrored before the hit
    EXPECT_EQ(world.enemies.size(), 1u);
    worm->cells[0]->TakeDamage(1, {});
    EXPECT_TRUE(world.enemies.empty());
    EXPECT_EQ(world.cores.size(), 4u);  // the fallen cell still counts
    EXPECT_FALSE(worm->cells[1]->alive());

    // Reused from the pool: every cell back and full.
    Enemy* again = world.TrySpawn(world.enemyPrefabs[1], {0, 0, 9}, false);
    ASSERT_EQ(again, worm);
    for (const Cell* cell : again->cells) {
        EXPECT_TRUE(cell->gameObject().activeSelf());
        EXPECT_EQ(cell->health, cell->maxHealth);
    }
}

TEST_F(LocationTest, TheBossFirstCellGainsHalfItsHealthEveryThreeLocations) {
    struct Case {
        int index, health;
    };
    for (const Case c :
         {Case{0, 15}, Case{2, 15}, Case{3, 22}, Case{5, 22}, Case{6, 30}, Case{9, 37}}) {
        SCOPED_TRACE(c.index);
        Data::SetLocation(c.index);
        Location& world = CreateLocation();
        Enemy* boss = world.TrySpawn(world.bossPrefab, {0, 0, 30}, true);
        EXPECT_EQ(boss->maxHealth(), c.health);
        EXPECT_EQ(boss->health(), c.health);
        EXPECT_EQ(boss->cells.front()->health, c.health);
        EXPECT_EQ(boss->experience(), 17);  // the cells' own values
        world.Destroy();
        Frames(1);
    }
}

TEST_F(LocationTest, TheBossBarShowsTheBossHealthBeforeEachHit) {
    Location& world = CreateLocation();
    world.experience = world.maxExperience() - 1;
    player->level = 1;
    world.SetEnabled(true);
    Frames(1);
    Enemy* boss = world.boss();
    ASSERT_NE(boss, nullptr);
    int seen = -1;
    boss->onDamage.add([&seen](Enemy* e) { seen = e->health(); });
    boss->cells.front()->TakeDamage(4, {});
    EXPECT_EQ(seen, 15);
    boss->cells.front()->TakeDamage(4, {});
    EXPECT_EQ(seen, 11);
    EXPECT_EQ(boss->cells.front()->health, 7);
}

TEST_F(LocationTest, AnEnemyWithNoPlayerCellToHuntStaysOff) {
    Location& world = CreateLocation();
    player->Clear();
    Enemy* small = world.TrySpawn(world.enemyPrefabs[0], {3, 0, 0}, false);
    ASSERT_NE(small, nullptr);
    EXPECT_FALSE(small->enabled());
    EXPECT_EQ(world.enemies.size(), 1u);
    EXPECT_TRUE(small->targets.empty());
}

TEST_F(LocationTest, ThePlayersFirstCellDyingStopsEveryEnemyPreparedWithIt) {
    Location& world = CreateLocation();
    Enemy* a = world.TrySpawn(world.enemyPrefabs[0], {3, 0, 0}, false);
    Enemy* b = world.TrySpawn(world.enemyPrefabs[1], {-3, 0, 0}, false);
    a->moveSpeed = b->moveSpeed = 2;
    ASSERT_TRUE(a->enabled());
    player->cells.front()->Kill();
    EXPECT_FALSE(a->enabled());
    EXPECT_FALSE(b->enabled());
    EXPECT_TRUE(a->targets.empty());
    const glm::vec3 before = a->transform().position();
    Seconds(0.5f);
    EXPECT_EQ(a->transform().position(), before);
}

TEST_F(LocationTest, EnemiesSteerAtThePlayerWithinTheirTurningRate) {
    Location& world = CreateLocation();
    Enemy* small = world.TrySpawn(world.enemyPrefabs[0], {10, 0, 0}, false);
    small->turnSpeed = 90;
    // A quarter turn away from the player: it needs a second to face it.
    small->transform().SetForward({0, 0, 1});
    Seconds(0.5f);
    EXPECT_NEAR(Maths::Angle(small->transform().forward(), {0, 0, 1}), 45, 1.5f);
    Seconds(0.7f);
    EXPECT_NEAR(Maths::Angle(small->transform().forward(), {-1, 0, 0}), 0, 0.1f);
    // It walks straight ahead at its own speed.
    small->moveSpeed = 2;
    Seconds(1);
    EXPECT_NEAR(small->transform().position().x, 8, 0.1f);
}

TEST_F(LocationTest, ATouchHurtsThePlayerCellAndTheEnemysOwnTouchingCellOnce) {
    player->AddCell({0.95f, 0, 0});
    player->AddCell({-0.95f, 0, 0});
    player->Prepare();
    player->immortal = false;
    Location& world = CreateLocation();
    Enemy* worm = world.TrySpawn(world.enemyPrefabs[1], {0, 0, 4}, false);
    Enemy* small = world.TrySpawn(world.enemyPrefabs[0], {0, 0, -4}, false);
    worm->moveSpeed = small->moveSpeed = 2;
    Seconds(2);
    // The small one's only cell had 1 health: the touch ends it. The worm's head loses 1 of 2 and
    // stays pressed against the body without hurting it again.
    EXPECT_TRUE(small->inPool());
    EXPECT_EQ(worm->cells.front()->health, 1);
    EXPECT_EQ(world.enemies.size(), 1u);
    EXPECT_EQ(player->health->value, 1);
}

TEST_F(LocationTest, ClearingLetsGoOfEverythingAndEmptiesTheBar) {
    Location& world = CreateLocation();
    Enemy* small = world.TrySpawn(world.enemyPrefabs[0], {3, 0, 0}, false);
    world.DropCore({1, 0, 1});
    world.experience = 12;
    world.Destroy();
    EXPECT_TRUE(world.enemies.empty());
    EXPECT_TRUE(world.cores.empty());
    EXPECT_EQ(world.experience, 0);
    EXPECT_TRUE(small->onKill.empty());
    Frames(1);
    // The player's first cell outlives the level; its death must reach no destroyed enemy.
    player->cells.front()->Kill();
}

}  // namespace
}  // namespace cf
