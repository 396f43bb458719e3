/*
 * Checks that the volume physics uses for a collider matches its fields and its object's
 * transform, at first and after later changes. A table of shapes is built one at a time and probed
 * with tiny overlap queries on both sides of their faces. The remaining tests rescale live objects
 * between steps and watch for trigger events, or query a cell inside a compound body.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"

namespace cf {
namespace {

using testing::PhysicsWorld;

struct Probe {
    // In world space; the shapes stand at the origin, so these are also distances from their
    // object.
    glm::vec3 point;
    bool inside;
};

struct ShapeCase {
    const char* name;
    // Gets a bare object with its layer set, and must add a single collider, since a probe inside
    // expects one hit.
    std::function<void(GameObject&)> build;
    std::vector<Probe> probes;
};

// A collider's extent follows its fields, its centre and its object's scale and rotation: small
// probes just inside and just outside each face find it or not.
TEST(Shapes, VolumesFollowSizeCentreScaleAndRotation) {
    const std::vector<ShapeCase> cases = {
        {"a sphere takes the largest scale and a scaled centre",
         [](GameObject& o) {
             // The centre moves from 1 to 2 along x, and the default radius of 0.5 doubles to 1 in
             // all directions, so y reaches 1 although its own scale is 1.
             o.transform().SetLocalScale({2, 1, 1});
             auto& ball = o.AddComponent<SphereCollider>();
             ball.center = {1, 0, 0};
         },
         {{{2.95f, 0, 0}, true},
          {{3.05f, 0, 0}, false},
          {{2, 0.95f, 0}, true},
          {{2, 1.05f, 0}, false}}},
        {"a box scales each axis",
         [](GameObject& o) {
             // Half extents become 2 × 1 / 2 = 1, 1 × 1 / 2 = 0.5 and 4 × 0.5 / 2 = 1.
             o.transform().SetLocalScale({1, 1, 0.5f});
             o.AddComponent<BoxCollider>().size = {2, 1, 4};
         },
         {{{0.95f, 0, 0}, true},
          {{1.05f, 0, 0}, false},
          {{0, 0, 0.95f}, true},
          {{0, 0, 1.05f}, false},
          {{0, 0.45f, 0}, true},
          {{0, 0.55f, 0}, false}}},
        {"a box turns with its object",
         [](GameObject& o) {
             // The long side of 4 now lies along z, reaching 2 there and 0.5 along x.
             o.transform().SetLocalEulerAngles({0, 90, 0});
             o.AddComponent<BoxCollider>().size = {4, 1, 1};
         },
         {{{0, 0, 1.95f}, true},
          {{0, 0, 2.05f}, false},
          {{0.45f, 0, 0}, true},
          {{0.55f, 0, 0}, false}}},
        {"a capsule lies along its axis, caps included in its height",
         [](GameObject& o) {
             auto& capsule = o.AddComponent<CapsuleCollider>();
             capsule.direction = CapsuleCollider::AxisX;
             // The ends lie at 1.5 from the centre. Were the caps added on top of the height, they
             // would reach 2 and the probe at 1.55 would hit.
             capsule.height = 3;
         },
         {{{1.45f, 0, 0}, true},
          {{1.55f, 0, 0}, false},
          {{0, 0, 0.45f}, true},
          {{0, 0, 0.55f}, false}}},
        {"a capsule shorter than its width is a ball",
         [](GameObject& o) {
             auto& capsule = o.AddComponent<CapsuleCollider>();
             capsule.direction = CapsuleCollider::AxisZ;
             // Less than twice the default radius of 0.5, so no straight part is left and the
             // radius decides: z reaches 0.5, not half the height, 0.25.
             capsule.height = 0.5f;
         },
         {{{0, 0, 0.45f}, true}, {{0, 0, 0.55f}, false}}},
    };
    for (const ShapeCase& c : cases) {
        // A fresh world for each case keeps earlier shapes out of the queries.
        PhysicsWorld w;
        GameObject& object = w.scene.CreateObject("shape");
        object.layer = Layers::Obstacle;
        c.build(object);
        w.Steps(1);
        for (const Probe& probe : c.probes) {
            std::vector<Collider*> found;
            // Probes sit 0.05 from a face and are 0.01 in radius, so a face meant to be at 1
            // passes anywhere from about 0.94 to 1.04.
            w.physics().OverlapSphere(probe.point, 0.01f, found);
            EXPECT_EQ(found.size(), probe.inside ? 1u : 0u)
                << c.name << " at " << probe.point.x << ", " << probe.point.y << ", "
                << probe.point.z;
        }
    }
}

TEST(Shapes, AGrowingTriggerReachesCellsItDidNotTouch) {
    PhysicsWorld w;
    SphereCollider& grenade = w.Ball("grenade", {}, 0.5f, Layers::PlayerWeapon, true);
    w.Record(grenade.gameObject());
    w.Body("near", {1.2f, 0, 0}, Layers::EnemyCell, {{0, 0, 0}});
    w.Body("far", {0, 0, -2.2f}, Layers::EnemyCell, {{0, 0, 0}});
    w.Steps(2);
    EXPECT_TRUE(w.log.empty());
    // The reach becomes 1 + 0.5 = 1.5, past the near cell at 1.2 but short of the far one at 2.2.
    grenade.transform().SetLocalScale(glm::vec3(2));  // radius 1: reaches the near cell only
    w.Steps(1);
    // Scales replace one another, so the radius is 0.5 × 4 = 2 and the reach 2.5. The near cell is
    // still overlapped and must not enter again.
    grenade.transform().SetLocalScale(glm::vec3(4));  // radius 2: the far one as well
    w.Steps(1);
    EXPECT_EQ(w.log, (std::vector<std::string>{"3 grenade enter near.0", "4 grenade enter far.0"}));
}

// A body's bounds are kept a breath too large rather than recomputed whenever a cell shrinks; a
// cell that grows past them, or that was small when a neighbour left, is still found at its
// full size.
TEST(Shapes, ABodysCellsAreFoundAtTheirSizeAfterShrinkingAndGrowing) {
    PhysicsWorld w;
    Rigidbody& body = w.Body("enemy", {}, Layers::EnemyCell, {{0, 0, 0}, {1, 0, 0}});
    Transform& cell = PhysicsWorld::Cell(body, 0).transform();
    // Demands cell 0 as the sole hit, so the probe points must stay clear of the neighbour, which
    // covers x from 0.5 to 1.5.
    auto found = [&](glm::vec3 point) {
        std::vector<Collider*> hits;
        w.physics().OverlapSphere(point, 0.01f, hits);
        return hits.size() == 1 && hits.front() == &PhysicsWorld::Cell(body, 0);
    };
    w.Steps(1);
    cell.SetLocalScale(glm::vec3(0.5f));
    w.Steps(1);
    EXPECT_FALSE(found({-0.4f, 0, 0})) << "shrunk to radius 0.25";
    // The radius goes to 1, twice what the body was built with, so the body's bounds have to grow
    // or the query would miss the cell's outer part.
    cell.SetLocalScale(glm::vec3(2));
    w.Steps(1);
    EXPECT_TRUE(found({-0.95f, 0, 0})) << "grown to radius 1, past its first size";

    // The order matters: the cell must be small, with a step run, when its neighbour leaves, so
    // that growing back is tested against bounds last changed around a small cell.
    cell.SetLocalScale(glm::vec3(0.5f));
    w.Steps(1);
    PhysicsWorld::Cell(body, 1).gameObject().SetActive(false);
    w.Steps(1);
    cell.SetLocalScale(glm::vec3(2));
    w.Steps(1);
    EXPECT_TRUE(found({-0.95f, 0, 0})) << "grown back after its neighbour left";
    // A second axis shows that the bounds grew sideways too, not just along the row of cells.
    EXPECT_TRUE(found({0, 0, 0.95f}));
}

}  // namespace
}  // namespace cf
