/*
 * Checks that a creature's target list follows the living enemy cells within a detector's sphere,
 * and that the detector leaves no onKill handler on cells it stops watching. The fixture hangs the
 * detector under the creature; tests step frames before they read the list.
 */
#include <algorithm>

#include "OrganFixture.h"
#include "engine/physics/Collider.h"
#include "organs/Detect.h"

namespace cf {
namespace {

class DetectTest : public OrganFixture {
protected:
    DetectTest() {
        GameObject& object = scene.CreateObject("Detect", &creature.transform());
        object.layer = Layers::PlayerDetector;
        auto& volume = object.AddComponent<SphereCollider>();
        volume.isTrigger = true;
        volume.radius = 5;
        detect = &object.AddComponent<Detect>();
        detect->creature = &creature;
    }

    bool Listed(Cell& cell) const {
        const auto& targets = creature.targets;
        return std::find(targets.begin(), targets.end(), Handle<Cell>(&cell)) != targets.end();
    }

    Detect* detect = nullptr;
};

TEST_F(DetectTest, KeepsTheLivingCellsOfTheOtherSideInsideItsVolume) {
    Cell& inside = EnemyCell({2, 0, 0});
    Cell& outside = EnemyCell({9, 0, 0});
    Cell& dead = EnemyCell({0, 0, 2});
    // Set directly, not through Kill, so the detector has to look at health itself.
    dead.health = 0;
    Cell& own = EnemyCell({-2, 0, 0});
    own.gameObject().layer = Layers::PlayerCell;  // its own side: the layers keep it unseen
    Frames(2);
    EXPECT_TRUE(Listed(inside));
    EXPECT_FALSE(Listed(outside));
    EXPECT_FALSE(Listed(dead));
    EXPECT_FALSE(Listed(own));
    EXPECT_EQ(creature.targets.size(), 1u);

    // About 4.24 from the origin, under the radius of 5, while the other cell goes out to 8.
    outside.transform().SetPosition({3, 0, 3});
    inside.transform().SetPosition({8, 0, 0});
    Frames(3);
    EXPECT_FALSE(Listed(inside));
    EXPECT_TRUE(Listed(outside));
    EXPECT_TRUE(inside.onKill.empty());  // no longer listened to
}

TEST_F(DetectTest, ADyingCellLeavesTheListAtOnce) {
    Cell& cell = EnemyCell({2, 0, 0});
    Frames(2);
    ASSERT_TRUE(Listed(cell));
    cell.Kill();
    // No frame runs after Kill, so the removal must happen within that call.
    EXPECT_TRUE(creature.targets.empty());
    EXPECT_TRUE(cell.onKill.empty());
}

TEST_F(DetectTest, ADestroyedDetectorIsNoLongerCalledByTheCellsItWatched) {
    Cell& cell = EnemyCell({2, 0, 0});
    Frames(2);
    ASSERT_TRUE(Listed(cell));
    // With the list empty, the detector can't find there which cells to unsubscribe from.
    creature.targets.Clear();  // emptied by someone else, as an enemy's kill does
    scene.Destroy(owner);
    Frames(1);
    EXPECT_TRUE(cell.onKill.empty());
    // A handler left behind would run here on a destroyed detector.
    cell.Kill();
}

}  // namespace
}  // namespace cf
