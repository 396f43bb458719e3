/*
 * Checks what becomes of colliders, bodies and their overlap events when objects are pooled,
 * destroyed, reparented or switched off between steps or in the middle of one. The tests build a
 * small PhysicsWorld, attach recorders to the objects whose callbacks matter, and advance it in
 * whole physics steps. The shared log then shows who heard what and at which step, while the
 * collider and body counts show what physics still holds. An event that must not happen is tested
 * by its absence from the exact list of log lines.
 */
#include <gtest/gtest.h>

#include "PhysicsWorld.h"

namespace cf {
namespace {

using testing::PhysicsWorld;
using Strings = std::vector<std::string>;

TEST(Lifetime, APooledCellLeavesWithoutAnExitAndEntersAgainWhenTakenBack) {
    PhysicsWorld w;
    // The reach is 2.0 + 0.5 = 2.5 and the two cells stand 1 and about 1.41 away, so both enter at
    // the first step.
    w.Record(w.Ball("detector", {0, 0, 0}, 2.0f, Layers::PlayerDetector, true).gameObject());
    Rigidbody& enemy = w.Body("enemy", {1, 0, 0}, Layers::EnemyCell, {{0, 0, 0}, {0, 0, 1}});
    w.Steps(2);
    EXPECT_EQ(w.physics().colliderCount(), 3);

    // Both cells and the body leave the counts, yet the detector, still listening, must log no
    // exit.
    enemy.gameObject().SetActive(false);  // into the pool
    w.Steps(3);
    EXPECT_EQ(w.physics().colliderCount(), 1);
    EXPECT_EQ(w.physics().bodyCount(), 0);

    // Five steps have run by now, so the new overlaps are reported at step 6. The detector must
    // have forgotten the old ones, or it would stay silent here.
    enemy.gameObject().SetActive(true);
    w.Steps(2);
    EXPECT_EQ(w.log, (Strings{"1 detector enter enemy.0", "1 detector enter enemy.1",
                              "6 detector enter enemy.0", "6 detector enter enemy.1"}));
}

// Destroys an object in the FixedUpdate of a given step, before that step's physics runs.
class Destroyer : public Component {
public:
    GameObject* target = nullptr;
    // Compared with the count plus one. The count only grows, so the match comes once and the
    // target is not destroyed a second time, although the pointer is never cleared.
    int atStep = 0;
    // Must be set whenever target is, since only target is tested for null.
    const testing::StepCounter* counter = nullptr;
    void FixedUpdate() override {
        if (target && counter->steps + 1 == atStep) scene().Destroy(*target);
    }
};

TEST(Lifetime, ADestroyedBodyLeavesAtOnceAndHearsNothingMore) {
    PhysicsWorld w;
    w.Record(w.Ball("detector", {0, 0, 0}, 2.0f, Layers::PlayerDetector, true).gameObject());
    Rigidbody& enemy = w.Body("enemy", {1, 0, 0}, Layers::EnemyCell, {{0, 0, 0}});
    w.Record(enemy.gameObject());
    enemy.SetVelocity({5, 0, 0});  // would leave the detector at step 21
    auto& destroyer = w.scene.CreateObject("destroyer").AddComponent<Destroyer>();
    destroyer.target = &enemy.gameObject();
    destroyer.atStep = 3;
    destroyer.counter = &w.counter;
    // Thirty steps of 0.1 would carry the cell from x = 1 to x = 4, well past the 2.5 where the
    // overlap ends, so a body that lived on would log exits on both sides.
    w.Steps(30);
    EXPECT_EQ(w.physics().colliderCount(), 1);
    EXPECT_EQ(w.physics().bodyCount(), 0);
    EXPECT_EQ(w.log, (Strings{"1 detector enter enemy.0", "1 enemy enter detector"}));
}

TEST(Lifetime, HandlersMayDestroyAndSwitchOffWhatTheyTouch) {
    struct Case {
        const char* name;
        bool switchOffSelf;
        size_t expectedEnters;
    };
    // All three enemies stand 1 from the blade, within its reach of 1.5 + 0.5, so their enters
    // fall due in the same step. Switching off at the first one must drop the other two, giving 1;
    // destroying enemies leaves the blade to meet all 3.
    for (const Case c : {Case{"a core switches itself off at the first touch", true, 1},
                         Case{"a blade destroys every cell it meets", false, 3}}) {
        PhysicsWorld w;
        SphereCollider& blade = w.Ball("blade", {0, 0, 0}, 1.5f, Layers::PlayerWeapon, true);
        testing::Recorder& bladeSide = w.Record(blade.gameObject());
        std::vector<Rigidbody*> enemies;
        for (glm::vec3 at : {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 0, 1)}) {
            enemies.push_back(&w.Body("enemy" + std::to_string(enemies.size()), at,
                                      Layers::EnemyCell, {{0, 0, 0}}));
            w.Record(enemies.back()->gameObject());
        }
        // Keeps the first step free of events, so that the handler is in place before any overlap
        // is reported.
        blade.SetEnabled(false);
        w.Steps(1);
        size_t enters = 0;
        // The recorder writes its line before calling this, so the blade's own enter is logged
        // even when the handler ends the overlap. The enemy's side would hear it afterwards and
        // must now hear nothing.
        bladeSide.onEnter = [&](Collider& other) {
            ++enters;
            if (c.switchOffSelf)
                blade.SetEnabled(false);
            else
                w.scene.Destroy(other.attachedRigidbody()->gameObject());
        };
        blade.SetEnabled(true);
        w.Steps(3);
        EXPECT_EQ(enters, c.expectedEnters) << c.name;
        for (const std::string& line : w.log)
            EXPECT_EQ(line.substr(line.find(' ') + 1, 6), "blade ")
                << c.name << ": only the blade may hear anything, not " << line;
        // Three enemy cells remain once the blade is off; in the other case the blade alone
        // remains, as the cells go with their destroyed bodies.
        EXPECT_EQ(w.physics().colliderCount(), c.switchOffSelf ? 3 : 1) << c.name;
    }
}

TEST(Lifetime, AReparentedCellJoinsItsNewBody) {
    PhysicsWorld w;
    Rigidbody& first = w.Body("first", {0, 0, 0}, Layers::PlayerCell, {{0, 0, 0}, {0, 0, 1}});
    Rigidbody& second = w.Body("second", {10, 0, 0}, Layers::PlayerCell, {{0, 0, 0}});
    w.Record(second.gameObject());
    w.Record(w.Ball("core", {10, 0, 3}, 0.5f, Layers::Core, true).gameObject());
    // Taken before the move because Cell looks children up by index under their current parent.
    Collider& cell = PhysicsWorld::Cell(first, 1);
    w.Steps(1);
    EXPECT_EQ(cell.attachedRigidbody(), &first);

    // The new local position puts the cell at (10, 0, 2.5), 0.5 from the core and within the reach
    // of 1.0. The attached body must change at once, before another step runs.
    cell.transform().SetParent(&second.transform(), false);
    cell.transform().SetLocalPosition({0, 0, 2.5f});
    EXPECT_EQ(cell.attachedRigidbody(), &second);
    w.Steps(1);
    // The cell keeps the name it was built with, but the callback goes to the object of its new
    // body.
    EXPECT_EQ(w.log, (Strings{"2 core enter first.1", "2 second enter core"}));

    cell.transform().SetParent(nullptr, true);
    EXPECT_EQ(cell.attachedRigidbody(), nullptr) << "now scenery";
}

TEST(Lifetime, ASwitchedOffBodyLeavesItsCellsAsScenery) {
    PhysicsWorld w;
    Rigidbody& body = w.Body("body", {0, 0, 0}, Layers::EnemyCell, {{0, 0, 0}, {1, 0, 0}});
    w.Steps(1);
    body.SetEnabled(false);
    EXPECT_EQ(w.physics().bodyCount(), 0);
    EXPECT_EQ(w.physics().colliderCount(), 2);
    EXPECT_EQ(PhysicsWorld::Cell(body, 1).attachedRigidbody(), nullptr);
    // Set while the body is off, this velocity moves nothing yet but is kept: after switching on,
    // 10 steps of 0.02 at speed 1 give x = 0.2.
    body.SetVelocity({1, 0, 0});
    w.Steps(10);
    EXPECT_EQ(body.transform().position().x, 0.0f) << "scenery does not move";
    body.SetEnabled(true);
    EXPECT_EQ(PhysicsWorld::Cell(body, 1).attachedRigidbody(), &body);
    w.Steps(10);
    EXPECT_NEAR(body.transform().position().x, 0.2f, 1e-4f);
}

// The layers of sensor and player do meet, so only the shared body can keep them apart. The other
// cell, 1.2 away and within the reach of 1.5, proves that the sensor works.
TEST(Lifetime, ATriggerNeverMeetsTheCellsOfItsOwnBody) {
    PhysicsWorld w;
    Rigidbody& player = w.Body("player", {0, 0, 0}, Layers::PlayerCell, {{0, 0, 0}});
    w.Record(
        w.Ball("sensor", {}, 1.0f, Layers::EnemyDetector, true, &player.transform()).gameObject());
    w.Body("other", {1.2f, 0, 0}, Layers::PlayerCell, {{0, 0, 0}});
    w.Steps(2);
    EXPECT_EQ(w.log, (Strings{"1 sensor enter other.0"}));
}

}  // namespace
}  // namespace cf
