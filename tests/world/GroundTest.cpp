/*
 * Checks how the ground follows the player, using a location made of nine obstacle-free tiles.
 * Each test builds that location through the fixture class, moves the player or places enemies by
 * hand, lets simulated time pass and then reads positions back. The last test skips the waiting
 * and calls the obstacle scatter directly on one tile.
 */
#include <cmath>

#include "WorldFixture.h"
#include "world/Tile.h"

namespace cf {
namespace {

// A world with nine bare tiles (no obstacles) around the fixture's player.
class GroundTest : public WorldFixture {
protected:
    Location& WorldWithTiles() {
        Template world{"World", 0, [](Scene& s, Transform* parent) -> GameObject& {
                           GameObject& root = s.CreateObject("World", parent);
                           auto& location = root.AddComponent<Location>();
                           location.enemyPrefabs = {EnemyKind("Small", {1})};
                           // The order of insertion matters: a tile's index decides its place in
                           // the 3×3 block.
                           for (int i = 0; i < 9; ++i)
                               location.tiles.push_back(
                                   &s.CreateObject("Tile", &root.transform()).AddComponent<Tile>());
                           return root;
                       }};
        location = scene.Instantiate<Location>(world);
        // While off, the location spawns nothing by timer, so the only enemies are those a test
        // places. The tiles and far enemies are still moved.
        location->SetEnabled(false);
        game->location = location;
        return *location;
    }

    int TilesAtX(float x) const {
        int count = 0;
        for (const Tile* tile : location->tiles)
            count += std::abs(tile->transform().position().x - x) < 1e-3f;
        return count;
    }
};

TEST_F(GroundTest, NineTilesAroundTheOriginWithAClearStartOnTheCentreTile) {
    Location& world = WorldWithTiles();
    for (int i = 0; i < 9; ++i) {
        const glm::vec3 at = world.tiles[i]->transform().position();
        // The index runs along z first: tile 7 gives x = 7 / 3 - 1 = 1 and z = 7 % 3 - 1 = 0, so
        // it lies at (60, 0, 0).
        EXPECT_EQ(at, glm::vec3(60.0f * static_cast<float>(i / 3 - 1), 0,
                                60.0f * static_cast<float>(i % 3 - 1)));
        const float yaw = world.tiles[i]->transform().eulerAngles().y;
        // The half degree added before the modulo lets a yaw of 89.999 pass as a quarter turn
        // instead of leaving a remainder near 90.
        EXPECT_NEAR(std::fmod(yaw + 0.5f, 90.0f), 0.5f, 0.01f);  // a quarter turn
    }
    EXPECT_EQ(world.tiles[4]->offsets[0], glm::vec2(8, 14));
    EXPECT_EQ(world.GetNearest({70, 0, 5}), world.tiles[7]);
}

TEST_F(GroundTest, WalkingPastATileReLaysTheTilesLeftBehind) {
    Location& world = WorldWithTiles();
    // Exactly one tile out: no re-lay.
    player->transform().SetPosition({60, 0, 0});
    Seconds(0.55f);
    EXPECT_EQ(TilesAtX(-60), 3);
    player->transform().SetPosition({61, 0, 0});
    Seconds(0.5f);
    // The column at -60 jumps three tiles, 180 units, to 120, which makes the column at 60 the
    // middle one.
    EXPECT_EQ(TilesAtX(-60), 0);
    EXPECT_EQ(TilesAtX(120), 3);
    EXPECT_EQ(TilesAtX(60), 3);
    // Diagonally into the corner: the opposite corner jumps on both axes.
    player->transform().SetPosition({121, 0, 61});
    Seconds(0.5f);
    // The block is now centred on (120, 0, 60), so the tile from (0, 0, -60) must land here.
    const Tile* corner = world.GetNearest({180, 0, 120});
    EXPECT_EQ(corner->transform().position(), glm::vec3(180, 0, 120));
}

TEST_F(GroundTest, FarEnemiesReappearOnThePlayersOtherSide) {
    Location& world = WorldWithTiles();
    Enemy* far = world.TrySpawn(world.enemyPrefabs[0], {40, 0, 0}, false);
    Enemy* near = world.TrySpawn(world.enemyPrefabs[0], {0, 0, -37.5f}, false);
    Seconds(0.75f);
    // At 40 units the enemy is moved across and turned to face the player at the origin; at 37.5
    // it is left alone.
    EXPECT_NEAR(glm::distance(far->transform().position(), glm::vec3(-32, 0, 0)), 0, 1e-3f);
    EXPECT_NEAR(glm::dot(far->transform().forward(), glm::vec3(1, 0, 0)), 1, 1e-4f);
    EXPECT_NEAR(glm::distance(near->transform().position(), glm::vec3(0, 0, -37.5f)), 0, 1e-3f);
}

TEST_F(GroundTest, ObstaclesKeepToTheirQuadrantsBands) {
    Location& world = WorldWithTiles();
    Tile& tile = *world.tiles[0];
    tile.prefab = {"Rock", 0, [](Scene& s, Transform* parent) -> GameObject& {
                       return s.CreateObject("Rock", parent);
                   }};
    tile.grid = {{1, 0, 1}, {-1, 0, 1}, {1, 0, -1}, {0, 0, -1}};
    // New obstacles are appended in grid order, so obstacle k is child before + k.
    const int before = tile.transform().childCount();
    tile.GenerateObstacles(0.5f, {6, 10});
    ASSERT_EQ(tile.transform().childCount(), before + 4);
    for (int k = 0; k < 4; ++k) {
        const glm::vec3 g = tile.grid[k];
        const glm::vec3 at = tile.transform().GetChild(before + k)->localPosition();
        SCOPED_TRACE(k);
        EXPECT_FLOAT_EQ(at.y, 0.5f);
        if (g.x == 0) {
            EXPECT_FLOAT_EQ(at.x, 0);  // on the centre line
        } else {
            // Multiplying by the sign folds both sides into one range: for g.x = -1, an x from -24
            // to -6 reads as 6 to 24.
            EXPECT_GE(at.x * g.x, 6);
            EXPECT_LE(at.x * g.x, 30 - 6);
        }
        EXPECT_GE(at.z * g.z, 10);
        EXPECT_LE(at.z * g.z, 30 - 10);
        const float scale = tile.transform().GetChild(before + k)->localScale().x;
        EXPECT_GE(scale, 0.75f);
        EXPECT_LE(scale, 1.25f);
    }
}

}  // namespace
}  // namespace cf
