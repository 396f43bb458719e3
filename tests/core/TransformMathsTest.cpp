#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Maths.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"

namespace cf {
namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, tolerance)))
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", "
        << expected.y << ", " << expected.z << ")";
}

TEST(Transform, ChildFollowsParentAndReparentingKeepsOrDropsTheWorldPose) {
    Scene scene;
    Transform& parent = scene.CreateObject("p").transform();
    Transform& child = scene.CreateObject("c", &parent).transform();
    parent.SetPosition({1, 0, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale(glm::vec3(2));
    child.SetLocalPosition({0, 0, 1});
    ExpectNear(child.position(), {3, 0, 0});  // +Z of a parent turned 90° about Y is +X
    ExpectNear(child.forward(), {1, 0, 0});

    child.SetParent(nullptr, true);
    ExpectNear(child.position(), {3, 0, 0});
    ExpectNear(child.localScale(), glm::vec3(2));
    child.SetParent(&parent, true);
    ExpectNear(child.localPosition(), {0, 0, 1});

    child.SetParent(nullptr, false);
    ExpectNear(child.position(), {0, 0, 1});
}

// Readers that kept the counts skip their work while they stand: every way of moving a transform
// must count, a new scale as a change but not as a move, and reading world values not at all.
TEST(Transform, EveryChangeCountsAndReadingDoesNot) {
    Scene scene;
    Transform& parent = scene.CreateObject("p").transform();
    Transform& t = scene.CreateObject("t").transform();
    struct Case {
        const char* name;
        bool moves;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"local position", true,
         [&] {
             t.SetLocalPosition({1, 0, 0});
         }},
        {"local rotation", true,
         [&] {
             t.SetLocalEulerAngles({0, 30, 0});
         }},
        {"local scale", false,
         [&] {
             t.SetLocalScale({1, 1, 2});
         }},
        {"position", true,
         [&] {
             t.SetPosition({0, 0, 3});
         }},
        {"rotation", true,
         [&] {
             t.SetForward({1, 0, 0});
         }},
        {"look", true,
         [&] {
             t.LookAt({5, 0, 5});
         }},
        {"translate", true,
         [&] {
             t.Translate({0, 0, 1});
         }},
        {"parent", true, [&] { t.SetParent(&parent); }},
        {"parent, local pose kept", true, [&] { t.SetParent(nullptr, false); }},
    };
    for (const Case& c : cases) {
        const uint32_t changes = t.changeCount(), moves = t.moveCount();
        c.change();
        EXPECT_NE(t.changeCount(), changes) << c.name;
        EXPECT_EQ(t.moveCount() != moves, c.moves) << c.name;
    }
    const uint32_t settled = t.changeCount();
    (void)t.position();
    (void)t.rotation();
    (void)t.localToWorldMatrix();
    parent.SetLocalPosition({2, 0, 0});
    EXPECT_EQ(t.changeCount(), settled);
}

TEST(Transform, LookAtFacesThePointAndEulerAnglesReadInZeroTo360) {
    Scene scene;
    Transform& t = scene.CreateObject().transform();
    t.LookAt({-5, 0, 0});
    ExpectNear(t.forward(), {-1, 0, 0});
    EXPECT_NEAR(t.eulerAngles().y, 270.0f, 1e-3f);
    t.SetEulerAngles({30, 45, 10});
    ExpectNear(t.eulerAngles(), {30, 45, 10}, 1e-3f);
    t.SetEulerAngles({-30, 0, 0});
    EXPECT_NEAR(t.eulerAngles().x, 330.0f, 1e-3f);
}

// The world pose as the full products of every local translate, rotate and scale up the chain.
struct Reference {
    glm::mat4 matrix;
    glm::quat rotation;
};

Reference ReferenceOf(const Transform& t) {
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition()) *
                            glm::mat4_cast(t.localRotation()) *
                            glm::scale(glm::mat4(1.0f), t.localScale());
    if (!t.parent()) return {local, t.localRotation()};
    const Reference up = ReferenceOf(*t.parent());
    return {up.matrix * local, glm::normalize(up.rotation * t.localRotation())};
}

// Changes of every kind anywhere in a small tree, each followed by a read of one part of one
// transform's pose (position, rotation or the whole matrix), so that a part left stale by a
// change above it, or one rebuilt from a stale part of its parent, shows as a wrong value.
TEST(Transform, EveryPartOfTheWorldPoseFollowsEachChangeAboveIt) {
    Scene scene;
    Transform& root = scene.CreateObject("root").transform();
    Transform& body = scene.CreateObject("body", &root).transform();
    Transform& cell = scene.CreateObject("cell", &body).transform();
    Transform& spike = scene.CreateObject("spike", &cell).transform();
    Transform& other = scene.CreateObject("other", &body).transform();
    Transform* tree[] = {&root, &body, &cell, &spike, &other};
    Random random(17);
    auto any = [&] { return tree[random.Range(0, 5)]; };
    auto vector = [&] {
        return glm::vec3(random.Range(-3.0f, 3.0f), random.Range(-3.0f, 3.0f),
                         random.Range(-3.0f, 3.0f));
    };
    auto turn = [&] {
        return Maths::Euler(
            {random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f)});
    };
    for (int step = 0; step < 2000; ++step) {
        Transform& changed = *any();
        switch (random.Range(0, 5)) {
            case 0:
                changed.SetLocalPosition(vector());
                break;
            case 1:
                changed.SetLocalRotation(turn());
                break;
            case 2:
                changed.SetLocalScale(glm::vec3(random.Range(0.5f, 2.0f), 1, 1));
                break;
            case 3:
                changed.SetPosition(vector());
                break;
            default:
                changed.SetRotation(turn());
                break;
        }
        const Transform& read = *any();
        const Reference expected = ReferenceOf(read);
        const int part = random.Range(0, 3);
        SCOPED_TRACE("step " + std::to_string(step) + ", " + read.gameObject().name);
        if (part == 0) {
            EXPECT_EQ(read.position(), glm::vec3(expected.matrix[3]));
        } else if (part == 1) {
            EXPECT_EQ(read.rotation(), expected.rotation);
        } else {
            // The matrix's bottom row is 0, 0, 0, 1 in either; a zero's sign may differ.
            EXPECT_EQ(read.localToWorldMatrix(), expected.matrix);
        }
    }
}

// A crowd's parent loses children from the middle, takes them back at the end and sees some
// destroyed: its list must read as if each leaver had been taken out on the spot.
TEST(Transform, ChildrenKeepTheirOrderAsTheyLeaveComeBackAndAreDestroyed) {
    Scene scene;
    Transform& crowd = scene.CreateObject("crowd").transform();
    Transform& pool = scene.CreateObject("pool").transform();
    crowd.ReserveChildren(64);
    const size_t room = crowd.children().capacity();
    std::vector<Transform*> expected;
    auto spawn = [&] { expected.push_back(&scene.CreateObject("enemy", &crowd).transform()); };
    while (expected.size() < 40)
        spawn();
    auto check = [&](const std::string& after) {
        SCOPED_TRACE(after);
        ASSERT_EQ(crowd.childCount(), static_cast<int>(expected.size()));
        EXPECT_EQ(crowd.children(), expected);
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(expected[i]->GetSiblingIndex(), static_cast<int>(i));
            EXPECT_EQ(crowd.GetChild(static_cast<int>(i)), expected[i]);
        }
    };
    Random random(3);
    for (int round = 0; round < 300; ++round) {
        while (expected.size() < 20)
            spawn();
        const size_t at = static_cast<size_t>(random.Range(0, static_cast<int>(expected.size())));
        Transform* picked = expected[at];
        expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(at));
        switch (random.Range(0, 4)) {
            case 0:  // into the pool and straight back: last in the list
                picked->SetParent(&pool, true);
                picked->SetParent(&crowd, true);
                expected.push_back(picked);
                break;
            case 1:  // killed: the pool keeps it and the crowd gets a fresh one
                picked->SetParent(&pool, true);
                spawn();
                break;
            case 2:  // destroyed at the end of the frame, a newcomer made meanwhile
                scene.Destroy(picked->gameObject());
                spawn();
                scene.Frame(1.0f / 60.0f);
                break;
            default:  // a leave that nothing reads until several more have gone
                picked->SetParent(nullptr, true);
                break;
        }
        // Read often at first, then not until the gaps have filled the list.
        if (round < 10 || round == 200) check("round " + std::to_string(round));
    }
    check("the last round");
    // The emptied slots are reused: churn alone never makes the list take more room.
    EXPECT_EQ(crowd.children().capacity(), room);
    EXPECT_EQ(pool.children().size(), static_cast<size_t>(pool.childCount()));
}

TEST(Maths, AnglesAndSteps) {
    EXPECT_FLOAT_EQ(Maths::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Maths::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(Maths::SignedAngle({0, 0, 1}, {1, 0, 0}, {0, 1, 0}), 90);
    EXPECT_FLOAT_EQ(Maths::SignedAngle({0, 0, 1}, {-1, 0, 0}, {0, 1, 0}), -90);
    EXPECT_FLOAT_EQ(Maths::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(Maths::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    ExpectNear(Maths::MoveTowards(glm::vec3(0), {3, 4, 0}, 2.5f), {1.5f, 2, 0});
    struct Case {
        float in;
        int out;
    };
    for (Case c : {Case{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {0.49f, 0}, {1.51f, 2}})
        EXPECT_EQ(Maths::RoundToInt(c.in), c.out) << c.in;
    glm::quat from = Maths::Euler({0, 0, 0});
    glm::quat to = Maths::Euler({0, 90, 0});
    EXPECT_NEAR(Maths::Angle(Maths::RotateTowards(from, to, 30), from), 30.0f, 1e-3f);
    EXPECT_NEAR(Maths::Angle(Maths::RotateTowards(from, to, 200), to), 0.0f, 1e-3f);
}

TEST(Maths, SmoothDampConvergesWithoutOvershootAndRespectsMaxSpeed) {
    float velocity = 0;
    float x = 0;
    float fastest = 0;
    for (int i = 0; i < 600; ++i) {
        float before = x;
        x = Maths::SmoothDamp(x, 10, velocity, 0.3f, 5.0f, 1.0f / 60.0f);
        fastest = std::max(fastest, (x - before) * 60.0f);
        ASSERT_LE(x, 10.0f);
    }
    EXPECT_NEAR(x, 10.0f, 1e-3f);
    EXPECT_LE(fastest, 5.0f + 1e-3f);

    float angleVelocity = 0;
    float angle = 350;
    for (int i = 0; i < 600; ++i)
        angle =
            Maths::SmoothDampAngle(angle, 10, angleVelocity, 0.2f, Maths::infinity, 1.0f / 60.0f);
    EXPECT_NEAR(Maths::DeltaAngle(angle, 10), 0.0f, 1e-2f) << "goes the short way through 360";

    glm::vec3 v(0);
    glm::vec3 p(0);
    for (int i = 0; i < 600; ++i)
        p = Maths::SmoothDamp(p, {3, 0, 4}, v, 0.2f, 100.0f, 1.0f / 60.0f);
    ExpectNear(p, {3, 0, 4}, 1e-3f);
}

}  // namespace
}  // namespace cf
