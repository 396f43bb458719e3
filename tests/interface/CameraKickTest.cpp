/*
 * Kicks a camera that hangs under a rig and checks that it moves along its view and settles
 * exactly on its pose. The pose is whatever was last written to the local position from outside,
 * even while a kick is running. Both tests run frames of 1/60 second, so 30 frames give a kick
 * half a second to end.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "interface/CameraKick.h"

namespace cf {
namespace {

struct CameraKickTest : ::testing::Test {
    Scene scene{1};
    GameObject& rig = scene.CreateObject("Rig");
    GameObject& eye = scene.CreateObject("Camera", &rig.transform());
    CameraKick& kick = eye.AddComponent<CameraKick>();
    const glm::vec3 pose{0, 60, -16};

    CameraKickTest() {
        eye.transform().SetLocalPosition(pose);
        eye.transform().SetLocalEulerAngles({75, 0, 0});
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.Frame(1.0f / 60.0f);
    }
    glm::vec3 at() const { return eye.transform().localPosition(); }
};

TEST_F(CameraKickTest, AKickMovesAlongTheViewAndEndsExactlyOnThePose) {
    Frames(1);
    kick.Kick();
    Frames(3);
    const glm::vec3 moved = at() - pose;
    EXPECT_GT(glm::length(moved), 0.1f);
    // Towards where the camera looks: down onto the ground.
    EXPECT_GT(glm::dot(glm::normalize(moved), eye.transform().forward()), 0.99f);
    // This kick starts while the camera is displaced. Taking that place for the pose would leave
    // the camera off it in the end.
    kick.Kick();  // a second kill mid-kick
    Frames(30);
    EXPECT_FALSE(kick.isKicking());
    // Exact equality on purpose: a small remainder would add up over many kicks.
    EXPECT_EQ(at(), pose);
}

TEST_F(CameraKickTest, APoseSetDuringAKickIsWhereTheCameraComesToRest) {
    Frames(1);
    kick.Kick();
    Frames(4);
    // The build pose tween writes the camera's place each frame.
    const glm::vec3 build{0, 40, 0};
    // The write comes before each frame, so the kick must tell the new pose from its own offset
    // and end on the new one.
    for (int i = 0; i < 30; ++i) {
        eye.transform().SetLocalPosition(build);
        Frames(1);
    }
    EXPECT_EQ(at(), build);
}

}  // namespace
}  // namespace cf
