/*
 * Checks the camera's projection in both directions and the choice of the main camera. Points go
 * from world to screen, then back as a point, as a ray and as a hit on a horizontal plane, and
 * each way must give the same place. The fixture fixes the screen size first, since the expected
 * pixels are worked out from it.
 */
#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"

namespace cf {
namespace {

// Compares each component on its own with an absolute tolerance; the text names the failing case,
// since the callers run in loops.
void ExpectNear(glm::vec3 a, glm::vec3 b, float tolerance, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

struct CameraTest : ::testing::Test {
    Scene scene;
    Camera& camera = scene.CreateObject("Main Camera").AddComponent<Camera>();

    // A 540×960 screen has its centre at (270, 480), the pixel the tests below expect for a point
    // straight ahead.
    CameraTest() { scene.system<Input>().SetScreenSize(540, 960); }

    // The two poses of the camera rig: straight down for building, tilted for play.
    void Pose(glm::vec3 position, glm::vec3 euler) {
        camera.transform().SetPosition(position);
        camera.transform().SetEulerAngles(euler);
    }
};

TEST_F(CameraTest, LookingDownTheWorldShowsXRightAndZUp) {
    for (bool orthographic : {false, true}) {
        camera.orthographic = orthographic;
        camera.fieldOfView = 20;
        camera.orthographicSize = 20;
        Pose({0, 40, 0}, {90, 0, 0});
        const std::string what = orthographic ? "ortho" : "perspective";
        // The third component is the depth along the view: from a height of 40 straight down to
        // the origin it is 40, in both projections.
        ExpectNear(camera.WorldToScreenPoint({0, 0, 0}), {270, 480, 40}, 1e-3f, what);
        const glm::vec3 right = camera.WorldToScreenPoint({1, 0, 0});
        const glm::vec3 ahead = camera.WorldToScreenPoint({0, 0, 1});
        EXPECT_GT(right.x, 270) << what;
        EXPECT_NEAR(right.y, 480, 1e-3f) << what;
        EXPECT_GT(ahead.y, 480) << what;
        EXPECT_NEAR(ahead.x, 270, 1e-3f) << what;
    }
    // Orthographic size is half the view's height: the top edge is 20 units ahead.
    EXPECT_NEAR(camera.WorldToScreenPoint({0, 0, 20}).y, 960, 1e-2f);
}

TEST_F(CameraTest, ScreenAndWorldRoundTripInBothProjections) {
    struct Case {
        bool orthographic;
        glm::vec3 position, euler;
    };
    // Each projection is tried straight down and tilted; the last case is also turned by 30
    // degrees, so that x and z mix on the screen.
    for (Case c : {Case{false, {0, 40, 0}, {90, 0, 0}},
                   {false, {3, 60, -16}, {75, 0, 0}},
                   {true, {0, 40, 0}, {90, 0, 0}},
                   {true, {-2, 60, -16}, {75, 30, 0}}}) {
        camera.orthographic = c.orthographic;
        camera.fieldOfView = 22;
        camera.orthographicSize = 18;
        Pose(c.position, c.euler);
        for (glm::vec3 world : {glm::vec3(0, 0, 0), glm::vec3(5, 0, 7), glm::vec3(-6, 2, -3)}) {
            const std::string what = (c.orthographic ? "ortho " : "perspective ") +
                                     std::to_string(world.x) + "," + std::to_string(world.z);
            const glm::vec3 screen = camera.WorldToScreenPoint(world);
            // The screen point still carries its depth, which is what lets a single pixel lead
            // back to a single world point.
            ExpectNear(camera.ScreenToWorldPoint(screen), world, 1e-3f, what);
            const Ray ray = camera.ScreenPointToRay(glm::vec2(screen));
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f) << what;
            // The dot product is the distance along the ray only because the direction has length
            // 1, as checked just above.
            const float along = glm::dot(world - ray.origin, ray.direction);
            ExpectNear(ray.GetPoint(along), world, 2e-3f, what + " on the ray");
            // The plane lies at the point's own height. For (-6, 2, -3) that is y = 2; a hit on y
            // = 0 would land beside the point in the tilted views.
            const auto ground = camera.ScreenToGround(glm::vec2(screen), world.y);
            ASSERT_TRUE(ground.has_value()) << what;
            ExpectNear(*ground, world, 2e-3f, what + " on its plane");
        }
    }
}

TEST_F(CameraTest, GroundBehindOrAlongTheViewIsNotHit) {
    Pose({0, 10, 0}, {-30, 0, 0});  // looking up at the sky
    EXPECT_FALSE(camera.ScreenToGround({270, 480}).has_value());
    Pose({0, 10, 0}, {0, 0, 0});  // level: the centre ray runs parallel to the ground
    // The plane at height 10 passes through the camera itself, so the centre ray lies within it
    // and no single point can be the hit.
    EXPECT_FALSE(camera.ScreenToGround({270, 480}, 10).has_value());
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCameraElseTheFirst) {
    // The fixture sets no tag, so this is the fallback to the first camera.
    EXPECT_EQ(Camera::main(), &camera);
    GameObject& other = scene.CreateObject("Rig Camera");
    Camera& tagged = other.AddComponent<Camera>();
    other.tag = "MainCamera";
    camera.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &tagged);
    camera.SetEnabled(true);
    EXPECT_EQ(Camera::main(), &tagged) << "cached while it stays enabled";
    // No frame runs before the next check: a destroyed camera must stop being the main one at
    // once, though it was the cached choice.
    scene.Destroy(other);
    EXPECT_EQ(Camera::main(), &camera);
}

}  // namespace
}  // namespace cf
