/*
 * Drives a spawning enemy through simulated frames, checking its timing, its growing marker, the
 * kinds it releases and its restart after pooling. Each test creates a location first, because
 * SpawnHive spawns through it, then steps time and counts enemies by id.
 */
#include "WorldFixture.h"
#include "world/Spawner.h"

namespace cf {
namespace {

// A still enemy with a spawner: first cycle after 0.5 s, then one enemy a second.
Template Hive() {
    return {"Hive", 0, [](Scene& s, Transform* parent) -> GameObject& {
                GameObject& root = s.Instantiate(WorldFixture::EnemyKind("Hive", {3}), parent);
                GameObject& point = s.CreateObject("SpawnPoint", &root.transform());
                point.transform().SetLocalPosition({0, 0, 2});
                auto& spawner = root.AddComponent<Spawner>();
                spawner.cell = root.GetComponent<Enemy>()->cells.front();
                spawner.spawnPoint = &point.transform();
                spawner.cooldown = 1;
                spawner.delay = 0.5f;
                return root;
            }};
}

class SpawnerTest : public WorldFixture {
protected:
    // Each Hive() call builds a new Template, so the pooled copy and the one given to TrySpawn
    // share only their id and contents.
    SpawnerTest() { pool->prefabs.push_back(Hive()); }

    Enemy* SpawnHive() {
        Enemy* hive = location->TrySpawn(Hive(), {0, 0, -10}, false);
        spawner = hive->GetComponent<Spawner>();
        return hive;
    }

    Spawner* spawner = nullptr;
};

TEST_F(SpawnerTest, AfterItsDelayItSpawnsEveryCooldownFromItsGrowingMarker) {
    CreateLocation();
    SpawnHive();
    EXPECT_EQ(spawner->spawnPoint->localScale(), glm::vec3(0));
    Seconds(1.0f);
    EXPECT_GT(spawner->spawnPoint->localScale().x, 0);  // growing
    EXPECT_EQ(Count("Small"), 0);
    // The first release is due at 0.5 + 1 = 1.5 s; this step moves the clock from 1.0 to 1.55 s.
    Seconds(0.55f);
    ASSERT_EQ(Count("Small"), 1);
    const Enemy* first = location->enemies.back();
    EXPECT_NEAR(glm::distance(first->transform().position(), spawner->spawnPoint->position()), 0,
                1e-3f);
    EXPECT_LT(first->transform().localScale().x, 1);  // popping in from half size
    EXPECT_LT(spawner->spawnPoint->localScale().x, 0.1f);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(first->transform().localScale().x, 1);
    // The clock reaches 3.95 s, past releases at 1.5, 2.5 and 3.5 s but before 4.5 s.
    Seconds(2.1f);
    EXPECT_EQ(Count("Small"), 3);
    EXPECT_EQ(location->experience, 0);  // spawners never fill the boss bar
}

TEST_F(SpawnerTest, LaterLocationsReleaseHarderKinds) {
    Data::SetLocation(3);  // two kinds
    CreateLocation();
    SpawnHive();
    // After the 0.5 s delay, 3.5 s remain, time for about 35 cycles, so both kinds should turn up.
    spawner->cooldown = 0.1f;
    Seconds(4);
    EXPECT_GT(Count("Small"), 0);
    EXPECT_GT(Count("Worm"), 0);
}

TEST_F(SpawnerTest, APooledHiveStopsAndStartsOverWhenReused) {
    CreateLocation();
    Enemy* hive = SpawnHive();
    Seconds(1.6f);
    ASSERT_EQ(Count("Small"), 1);
    hive->cells.front()->Kill();
    ASSERT_TRUE(hive->inPool());
    Seconds(3);
    EXPECT_EQ(Count("Small"), 1);

    EXPECT_EQ(SpawnHive(), hive);
    EXPECT_EQ(spawner->spawnPoint->localScale(), glm::vec3(0));
    // A reused hive must wait the full 1.5 s again: nothing new at 1.4 s, one more by 1.6 s.
    Seconds(1.4f);
    EXPECT_EQ(Count("Small"), 1);
    Seconds(0.2f);
    EXPECT_EQ(Count("Small"), 2);
}

}  // namespace
}  // namespace cf
