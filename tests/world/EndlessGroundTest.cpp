#include <cmath>
#include <set>
#include <tuple>

#include "WorldFixture.h"
#include "content/EnemyTemplates.h"
#include "content/LocationTemplates.h"
#include "engine/core/Maths.h"
#include "engine/physics/Collider.h"
#include "world/Tile.h"

namespace cf {
namespace {

// A tile's place in tile units (x, z).
using Cell3 = std::tuple<int, int>;

// The ground of the real location templates around a player that the tests move by hand (the
// bare tiles of GroundTest cover the first layout, the exact-edge rule and the mirroring).
class EndlessGroundTest : public WorldFixture {
protected:
    Location& CreateGround(const Template& world = LocationTemplates::All().front()) {
        location = scene.Instantiate<Location>(world);
        location->SetEnabled(false);
        game->location = location;
        Frames(1);  // the tiles scatter their obstacles before their first frame
        return *location;
    }

    void PutPlayer(glm::vec3 at) { player->transform().SetPosition(at); }

    // The tiles' positions in tile units, as a set: a full 3×3 block when the ground is whole.
    std::set<Cell3> Layout() const {
        std::set<Cell3> cells;
        for (const Tile* tile : location->tiles) {
            const glm::vec3 at = tile->transform().position() / location->tileSize;
            cells.insert(
                {static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.z))});
        }
        return cells;
    }
    static std::set<Cell3> BlockAround(int x, int z) {
        std::set<Cell3> cells;
        for (int i = -1; i <= 1; ++i)
            for (int j = -1; j <= 1; ++j)
                cells.insert({x + i, z + j});
        return cells;
    }
};

TEST_F(EndlessGroundTest, LeavingTheCentreTileReLaysTheTilesBehindAheadAlongAnAxisOrADiagonal) {
    struct Case {
        glm::vec3 to;
        int centreX, centreZ;
        size_t moved;
    };
    const Case cases[] = {{{61, 0, 0}, 1, 0, 3},    {{-61, 0, 0}, -1, 0, 3},
                          {{0, 0, 61}, 0, 1, 3},    {{0, 0, -61}, 0, -1, 3},
                          {{45, 0, 45}, 1, 1, 5},   {{-45, 0, 45}, -1, 1, 5},
                          {{45, 0, -45}, 1, -1, 5}, {{-45, 0, -45}, -1, -1, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.to.x << ", " << c.to.z);
        Location& world = CreateGround();
        std::vector<glm::vec3> before;
        for (const Tile* tile : world.tiles)
            before.push_back(tile->transform().position());
        const glm::vec3 corner = before[0];  // (-60, 0, -60)
        PutPlayer(c.to);
        Seconds(0.5f);
        EXPECT_EQ(Layout(), BlockAround(c.centreX, c.centreZ));
        for (const Tile* tile : world.tiles)
            EXPECT_NEAR(std::remainder(tile->transform().eulerAngles().y, 90.0f), 0, 1e-3f);
        size_t moved = 0;
        for (size_t k = 0; k < before.size(); ++k)
            moved += world.tiles[k]->transform().position() != before[k];
        EXPECT_EQ(moved, c.moved);
        if (c.centreX == 1 && c.centreZ == 1) {
            // The opposite corner jumps on both axes at once.
            EXPECT_EQ(world.tiles[0]->transform().position(), corner + glm::vec3(180, 0, 180));
        }
        world.Destroy();
        PutPlayer({0, 0, 0});
        Frames(1);
    }
}

TEST_F(EndlessGroundTest, AWalkFarInEachDirectionKeepsTheGroundUnderThePlayer) {
    const glm::vec3 directions[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0.6f, 0, -0.8f}};
    for (glm::vec3 direction : directions) {
        SCOPED_TRACE(testing::Message() << direction.x << ", " << direction.z);
        Location& world = CreateGround();
        glm::vec3 at{0.0f};
        // 600 units at 30 units a second: ten tiles' worth of re-lays.
        for (int frame = 0; frame < 20 * 60; ++frame) {
            at += direction * 0.5f;
            PutPlayer(at);
            Frames(1);
            // Always a whole block, and the player never more than one tile plus the 15 units of
            // one check's walk from its centre.
            const std::set<Cell3> cells = Layout();
            ASSERT_EQ(cells.size(), 9u) << "frame " << frame;
            int sumX = 0, sumZ = 0;
            for (const auto& [x, z] : cells) {
                sumX += x;
                sumZ += z;
            }
            ASSERT_EQ(cells, BlockAround(sumX / 9, sumZ / 9)) << "frame " << frame;
            const glm::vec3 centre(60.0f * static_cast<float>(sumX / 9), 0,
                                   60.0f * static_cast<float>(sumZ / 9));
            ASSERT_LE(glm::distance(at, centre), 75.01f) << "frame " << frame;
        }
        EXPECT_GT(glm::dot(at, direction), 599.0f);
        world.Destroy();
        PutPlayer({0, 0, 0});
        Frames(1);
    }
}

TEST_F(EndlessGroundTest, GetNearestPrefersTheEarlierOfTwoEqualTilesAndNoneWithoutTiles) {
    Location& world = CreateGround();
    // (30, 0, 0) lies as near to the centre tile (index 4) as to the one at x = 60 (index 7).
    EXPECT_EQ(world.GetNearest({30, 0, 0}), world.tiles[4]);
    EXPECT_EQ(world.GetNearest({31, 0, 0}), world.tiles[7]);
    world.tiles.clear();
    EXPECT_EQ(world.GetNearest({0, 0, 0}), nullptr);
}

TEST_F(EndlessGroundTest, TheSceneryJumpsToThePlayerOnlyBeyond400Units) {
    Location& world = CreateGround();
    ASSERT_NE(world.layers, nullptr);
    const glm::vec3 start = world.layers->position();
    PutPlayer(start + glm::vec3(240, 0, 320));  // exactly 400
    Seconds(0.5f);
    EXPECT_EQ(world.layers->position(), start);
    const glm::vec3 far = start + glm::vec3(240, 0, 320.1f);
    PutPlayer(far);
    Seconds(0.5f);
    EXPECT_EQ(world.layers->position(), far);
}

TEST_F(EndlessGroundTest, EveryTemplateScattersTwelveObstaclesPerTileWithinTheirQuadrantBands) {
    for (const Template& world : LocationTemplates::All()) {
        SCOPED_TRACE(world.id);
        Location& ground = CreateGround(world);
        const float half = ground.tileSize * 0.5f;
        for (const Tile* tile : ground.tiles) {
            EXPECT_FLOAT_EQ(tile->size(), half);
            std::vector<Collider*> colliders;
            tile->gameObject().GetComponentsInChildren(colliders);
            ASSERT_EQ(colliders.size(), 4 * tile->depths.size());
            for (size_t k = 0; k < colliders.size(); ++k) {
                const GameObject& obstacle = colliders[k]->gameObject();
                EXPECT_EQ(obstacle.layer, Layers::Obstacle);
                EXPECT_FALSE(colliders[k]->isTrigger);
                const glm::vec3 g = tile->grid[k % 4];
                const glm::vec2 offset = tile->offsets[k / 4];
                const glm::vec3 at = obstacle.transform().localPosition();
                // Between offset from the centre line and offset from the edge, in g's quadrant.
                EXPECT_GE(at.x * g.x, offset.x - 1e-4f);
                EXPECT_LE(at.x * g.x, half - offset.x + 1e-4f);
                EXPECT_GE(at.z * g.z, offset.y - 1e-4f);
                EXPECT_LE(at.z * g.z, half - offset.y + 1e-4f);
                EXPECT_FLOAT_EQ(at.y, tile->depths[k / 4]);
                const float scale = obstacle.transform().localScale().x;
                EXPECT_GE(scale, 0.75f);
                EXPECT_LE(scale, 1.25f);
            }
        }
        ground.Destroy();
        Frames(1);
    }
}

TEST_F(EndlessGroundTest, ObstaclesStopAWalkingEnemy) {
    // A boulder of the meadow moved straight between an enemy and the player it walks at.
    Location& ground = CreateGround();
    Collider* boulder = ground.tiles[0]->gameObject().GetComponentInChildren<Collider>();
    ASSERT_NE(boulder, nullptr);
    Transform& rock = boulder->transform();
    rock.SetParent(nullptr, false);
    rock.SetPosition({0, 0, 0});
    rock.SetLocalScale(glm::vec3(1));
    PutPlayer({20, 0, 0});
    Enemy* enemy = ground.TrySpawn(WorldFixture::EnemyKind("Small", {1}), {-20, 0, 0}, true);
    ASSERT_NE(enemy, nullptr);
    enemy->moveSpeed = 4;
    enemy->turnSpeed = 0;
    float nearest = 1e9f;
    for (int frame = 0; frame < 10 * 60; ++frame) {
        Frames(1);
        nearest = std::min(nearest, glm::length(enemy->transform().position() - rock.position()));
    }
    // The boulder's ball is 1.1 across its centre, the enemy's cell 0.5.
    EXPECT_GT(nearest, 1.5f);
    EXPECT_LT(enemy->transform().position().x, 0);
}

// Two meadow boulders closer together than an enemy is wide, straight between it and the creature
// it walks at: pressing on into the gap would hold it there for good, and a player who waits for
// the boss would never get the win. It has to find its way round them.
TEST_F(EndlessGroundTest, AnEnemyWiderThanTheGapBetweenTwoBouldersWalksRoundThem) {
    struct Case {
        const char* kind;
        float gap;     // between the boulders' surfaces
        float across;  // where the enemy starts, off the line through the gap
    };
    const Case cases[] = {{"MeadowBoss", 1.6f, 0}, {"MeadowBoss", 1.6f, 0.7f}, {"Brute", 1.8f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " across " + std::to_string(c.across));
        const Template kind = EnemyTemplates::Named(c.kind);
        pool->prefabs.push_back(kind);
        Location& ground = CreateGround();
        std::vector<Collider*> rocks;
        for (const Tile* tile : ground.tiles)
            tile->gameObject().GetComponentsInChildren(rocks, true);
        ASSERT_GE(rocks.size(), 2u);
        for (size_t k = 0; k < rocks.size(); ++k) {
            Transform& rock = rocks[k]->transform();
            rock.SetParent(nullptr, false);
            rock.SetLocalScale(glm::vec3(1));
            // The boulder's ball is 1.1 across its centre; the rest of the scenery goes far off.
            const float x = k < 2 ? (k == 0 ? -1.0f : 1.0f) * (1.1f + c.gap / 2) : 500.0f;
            rock.SetPosition({x, 0, k < 2 ? 0.0f : 10.0f * static_cast<float>(k)});
        }
        PutPlayer({0, 0, -12});
        Enemy* enemy = ground.TrySpawn(kind, {c.across, 0, 12}, true);
        ASSERT_NE(enemy, nullptr);
        const Cell* target = player->cells.front();
        float nearest = 1e9f;
        for (int frame = 0; frame < 60 * 60 && nearest > 4; ++frame) {
            Frames(1);
            nearest = std::min(nearest, glm::length(enemy->transform().position() -
                                                    target->transform().position()));
        }
        EXPECT_LE(nearest, 4) << "still at " << enemy->transform().position().x << ", "
                              << enemy->transform().position().z;
        for (Collider* rock : rocks)
            scene.Destroy(rock->gameObject());
        ground.Destroy();
        Frames(1);
    }
}

}  // namespace
}  // namespace cf
