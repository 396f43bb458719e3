#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "WorldFixture.h"

namespace cf {
namespace {

class EnemyJamTest : public WorldFixture {
protected:
    // Rings of one-cell enemies round a creature that nothing moves: every ring but the first
    // presses on the ones inside it, and none of them can get any nearer.
    std::vector<Enemy*> JamRoundTheCreature(int rings) {
        player->GetComponent<Rigidbody>()->isKinematic = true;
        // Enemies that outlast their touches of the creature.
        const Template tough = EnemyKind("Tough", {1000000});
        pool->prefabs.push_back(tough);
        Location& world = CreateLocation();
        std::vector<Enemy*> crowd;
        for (int ring = 0; ring < rings; ++ring) {
            const float radius = 1.6f + 1.1f * static_cast<float>(ring);
            const int count = static_cast<int>(2 * 3.14159265f * radius / 1.1f);
            for (int k = 0; k < count; ++k) {
                const float angle = 6.2831853f * (static_cast<float>(k) + 0.5f * ring) / count;
                const glm::vec3 at{radius * std::cos(angle), 0, radius * std::sin(angle)};
                Enemy* enemy = world.TrySpawn(tough, at, true);
                enemy->moveSpeed = 2;
                enemy->turnSpeed = 360;
                crowd.push_back(enemy);
            }
        }
        return crowd;
    }

    // The mean and the deepest overlap between the cells of two enemies, as shares of a cell's
    // radius.
    static std::pair<float, float> Overlaps(const std::vector<Enemy*>& crowd) {
        float deepest = 0;
        float total = 0;
        int touching = 0;
        for (size_t i = 0; i < crowd.size(); ++i)
            for (size_t j = i + 1; j < crowd.size(); ++j) {
                const glm::vec3 apart =
                    crowd[j]->transform().position() - crowd[i]->transform().position();
                const float overlap = (1.0f - glm::length(apart)) / 0.5f;
                if (overlap <= 0) continue;
                deepest = std::max(deepest, overlap);
                total += overlap;
                ++touching;
            }
        return {touching ? total / static_cast<float>(touching) : 0, deepest};
    }
};

// Twelve rings deep, a crowd that walked on at full speed into a jam squeezed each ring into the
// next, two thirds of a radius deep at worst; leaning on the rings ahead, it packs as loosely as
// a shallow one.
TEST_F(EnemyJamTest, ADeepCrowdRoundTheCreatureDoesNotSqueezeItsInnerRings) {
    const std::vector<Enemy*> crowd = JamRoundTheCreature(12);
    Seconds(20);
    const auto [mean, deepest] = Overlaps(crowd);
    EXPECT_LE(mean, 0.1f);
    EXPECT_LE(deepest, 0.35f);
}

// Once the way opens, the crowd that leant on each other walks on at (about) full speed.
TEST_F(EnemyJamTest, AJamWalksOnAtFullSpeedOnceTheWayOpens) {
    const std::vector<Enemy*> crowd = JamRoundTheCreature(6);
    Seconds(5);
    player->transform().SetPosition({-60, 0, 0});
    Seconds(2);
    Enemy* last = *std::max_element(crowd.begin(), crowd.end(), [](Enemy* a, Enemy* b) {
        return a->transform().position().x < b->transform().position().x;
    });
    const float before = last->transform().position().x;
    Seconds(1);
    EXPECT_GT(before - last->transform().position().x, 0.9f * 2) << "at nine tenths of its speed";
}

}  // namespace
}  // namespace cf
