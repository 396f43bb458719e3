/*
 * Checks how a weapon picks a target from its creature's list, by calling FindTarget directly
 * without stepping the scene. Cells are placed by angle and distance and listed in the order they
 * are made, which matters because the first cell that fits is taken. The origin of the search is
 * passed in, while the cone follows the weapon's own forward.
 */
#include <cmath>

#include "OrganFixture.h"
#include "engine/core/Maths.h"
#include "organs/Weapon.h"

namespace cf {
namespace {

class WeaponTest : public OrganFixture {
protected:
    WeaponTest() {
        weapon.creature = &creature;
        weapon.transform().SetParent(&creature.transform(), false);
    }

    // A target cell at distance along the direction angle degrees right of the weapon's +z.
    Cell& Target(float angle, float distance) {
        // Angle 0 is +z and positive angles lean to +x: 30 degrees at 9 units gives x 4.5 and z
        // about 7.8.
        const float radians = angle * Maths::deg2Rad;
        Cell& cell = EnemyCell({distance * std::sin(radians), 0, distance * std::cos(radians)});
        creature.targets.Add(&cell);
        return cell;
    }

    Weapon& weapon = scene.CreateObject("Weapon").AddComponent<Weapon>();
};

TEST_F(WeaponTest, StartsWithTheSharedDefaults) {
    EXPECT_EQ(weapon.damage, 1);
    EXPECT_FLOAT_EQ(weapon.incidence, 0.7f);
    EXPECT_FLOAT_EQ(weapon.range, 10);
    EXPECT_FLOAT_EQ(weapon.forwardDot, 1);
}

TEST_F(WeaponTest, TheConeAndTheReachAreStrict) {
    struct Case {
        float angle, distance;
        bool found;
    };
    // Reach 10 plus the cell's radius of 0.5; a cone of cosine 0.7 (about 45.6 degrees).
    const Case cases[] = {{0, 10.49f, true}, {0, 10.5f, false}, {45, 5, true},
                          {-45, 5, true},    {46, 5, false},    {180, 2, false}};
    // The cosine of 45 degrees is 0.707, just above 0.7; that of 46 is 0.695, just below.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " deg at " << c.distance);
        creature.targets.Clear();
        Cell& cell = Target(c.angle, c.distance);
        EXPECT_EQ(weapon.FindTarget(weapon.transform()), c.found ? &cell : nullptr);
    }
}

TEST_F(WeaponTest, TheEarliestListedCellWinsOverANearerOne) {
    Cell& far = Target(30, 9);
    Cell& near = Target(0, 2);
    EXPECT_EQ(weapon.FindTarget(weapon.transform()), &far);
    creature.targets.Remove(&far);
    EXPECT_EQ(weapon.FindTarget(weapon.transform()), &near);
}

TEST_F(WeaponTest, ACellAtTheOriginOfTheSearchHasNoDirection) {
    Target(0, 0);
    // A bound of 0 opens the cone to a half space, so a narrow cone cannot be why the cell is
    // missed.
    weapon.incidence = 0;
    EXPECT_EQ(weapon.FindTarget(weapon.transform()), nullptr);
}

TEST_F(WeaponTest, FromAnotherObjectTheConeStaysAroundTheWeaponsForward) {
    Cell& cell = EnemyCell({10, 0, 6});
    creature.targets.Add(&cell);
    Transform& from = scene.CreateObject("Lightning").transform();
    from.SetPosition({10, 0, 0});
    // Turned towards the cell, but the weapon still looks along +z.
    from.SetForward({1, 0, 0});
    // The cell is 6 units from this object but about 11.7 from the weapon, past its reach, so
    // distance is measured from the object passed in.
    EXPECT_EQ(weapon.FindTarget(from), &cell);
    weapon.transform().SetForward({1, 0, 0});
    EXPECT_EQ(weapon.FindTarget(from), nullptr);
}

TEST_F(WeaponTest, NoCreatureOrADestroyedTargetFindsNothing) {
    Cell& cell = Target(0, 3);
    // The destroyed cell is not taken off the creature's list here; the search has to pass over
    // it.
    scene.Destroy(cell.gameObject());
    EXPECT_EQ(weapon.FindTarget(weapon.transform()), nullptr);
    // A live cell within reach leaves the missing creature as the only reason to find nothing.
    Target(0, 4);
    weapon.creature.reset();
    EXPECT_EQ(weapon.FindTarget(weapon.transform()), nullptr);
}

}  // namespace
}  // namespace cf
