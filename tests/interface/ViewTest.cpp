/*
 * Tests the camera rig: its zoom steps, its build and play poses, the shake on a hit, and how it
 * follows a move target and turns to a look target. Each test gets a rig from
 * InterfaceScreens::CameraRig, in the fixture's scene or a fresh one, and advances it in frames of
 * 1/60 s. The time scale matters: a zoom runs on while it is 0, but a move between poses waits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/InterfaceScreens.h"
#include "creatures/Player.h"
#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "flow/Data.h"
#include "interface/View.h"

namespace cf {
namespace {

// Compares each axis by itself, so the two points may lie up to about 1.7 tolerances apart.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class ViewTest : public ::testing::Test {
protected:
    // A zoom saved by an earlier test would otherwise set the starting field of view of this one.
    ViewTest() { Data::Reset(); }

    // Has to run before cam() or any use of view, which is null until then.
    View& Rig() {
        view = &InterfaceScreens::CameraRig(scene);
        return *view;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            scene.Frame(1.0f / 60.0f);
    }
    Camera& cam() { return *view->cam; }

    Scene scene{1};
    View* view = nullptr;
};

TEST_F(ViewTest, SavedZoomPicksItsStepAtOnceAndDamageIsClamped) {
    struct Case {
        bool saved;
        int zoom;
        float fieldOfView;
    };
    // No save gives 20, while a saved 0 gives 18, so a missing value must not be read as index 0.
    // Out of range, 9 falls back to the last step, 22, and -4 to the first, 18.
    const Case cases[] = {
        {false, 0, 20}, {true, 0, 18}, {true, 2, 22}, {true, 9, 22}, {true, -4, 18}};
    for (const Case& c : cases) {
        Data::Reset();
        if (c.saved) Data::store().setInt("Zoom", c.zoom);
        // Built after the save is written, and no frame is run: the rig must have its zoom as soon
        // as it exists.
        Scene fresh{1};
        View& rig = InterfaceScreens::CameraRig(fresh);
        EXPECT_FLOAT_EQ(rig.cam->fieldOfView, c.fieldOfView) << "saved " << c.zoom;
    }
}

TEST_F(ViewTest, SetZoomClampsItsIndexAndDrivesTheOrthographicSizeOfAnOrthographicCamera) {
    Rig();
    view->SetZoom(7, 0);
    EXPECT_FLOAT_EQ(cam().fieldOfView, 22);
    view->SetZoom(-1, 0);
    EXPECT_FLOAT_EQ(cam().fieldOfView, 18);
    cam().orthographic = true;
    // The size takes the new step, and the field of view keeps the 18 from the call before.
    view->SetZoom(2, 0);
    EXPECT_FLOAT_EQ(cam().orthographicSize, 22);
    EXPECT_FLOAT_EQ(cam().fieldOfView, 18);
}

TEST_F(ViewTest, ANewZoomReplacesARunningOneAndRunsWhilePaused) {
    Rig();
    scene.time.timeScale = 0;
    view->SetZoom(0, 1);
    Frames(30);
    const float halfway = cam().fieldOfView;
    EXPECT_LT(halfway, 20);
    EXPECT_GT(halfway, 18);
    view->SetZoom(2, 0.5f);
    Frames(1);
    // Starts from where the stopped one left it, not from a step.
    EXPECT_NEAR(cam().fieldOfView, halfway, 0.5f);
    Frames(30);
    EXPECT_FLOAT_EQ(cam().fieldOfView, 22);
    // The first zoom lasted 1 s and had 30 frames left when it was replaced. These frames run past
    // its old end, where it would have pulled the view back to 18.
    Frames(40);
    EXPECT_FLOAT_EQ(cam().fieldOfView, 22);
}

TEST_F(ViewTest, PosesArriveOnGameTimeAndCallBackOnArrival) {
    struct Case {
        bool build;
        float duration;
        glm::vec3 angles;
        glm::vec3 position;
    };
    const Case cases[] = {{true, 0.5f, {90, 0, 0}, {0, 40, 0}},
                          {false, 1, {75, 0, 0}, {0, 60, -16}}};
    for (const Case& c : cases) {
        Rig();
        Transform& camera = cam().transform();
        // The play pose is approached from the build pose, so that the camera has a way to travel.
        if (!c.build) {
            camera.SetLocalEulerAngles({90, 0, 0});
            camera.SetLocalPosition({0, 40, 0});
        }
        int arrivals = 0;
        auto arrive = [&arrivals] { ++arrivals; };
        scene.time.timeScale = 0;
        if (c.build)
            view->SchemeMode(arrive, c.duration);
        else
            view->PlayMode(arrive, c.duration);
        // 1.5 s, longer than either duration, so a move on unscaled time would have arrived by
        // now.
        Frames(90);
        EXPECT_EQ(arrivals, 0) << "a frozen game holds the camera";
        scene.time.timeScale = 1;
        const int frames = static_cast<int>(c.duration * 60);
        // For 0.5 s this is 29 frames without an arrival, then 31 with exactly one, which leaves a
        // frame of rounding on either side.
        Frames(frames - 1);
        EXPECT_EQ(arrivals, 0);
        Frames(2);
        EXPECT_EQ(arrivals, 1);
        ExpectNear(camera.localPosition(), c.position);
        const glm::vec3 forward = camera.forward();
        // Pitch is taken from the forward vector because Euler angles are ambiguous when looking
        // straight down. A forward y of -1 gives 90 degrees; the clamp keeps rounding from pushing
        // asin out of its range.
        const float pitch = glm::degrees(std::asin(std::clamp(-forward.y, -1.0f, 1.0f)));
        EXPECT_NEAR(pitch, c.angles.x, 0.01f);
    }
}

// The creature shakes the camera on every hit it takes; a crowd lands hits faster than a shake
// lasts.
TEST_F(ViewTest, OverlappingHitShakesEndBackOnThePose) {
    struct Case {
        int hits;
        int framesApart;
    };
    for (const Case c : {Case{2, 5}, Case{12, 2}, Case{200, 7}}) {
        // A scene of its own: the creature shakes the scene's one rig.
        Scene fresh{static_cast<uint64_t>(c.hits)};
        Transform& camera = InterfaceScreens::CameraRig(fresh).cam->transform();
        auto frames = [&fresh](int count) {
            for (int i = 0; i < count; ++i)
                fresh.Frame(1.0f / 60.0f);
        };
        // The move takes 6 frames and 10 are run, so the pose recorded below is at rest.
        View::active()->PlayMode(nullptr, 0.1f);
        frames(10);
        const glm::quat pose = camera.localRotation();
        Player& player = fresh.CreateObject("Player").AddComponent<Player>();
        player.SetEnabled(false);
        for (int i = 0; i < c.hits; ++i) {
            player.OnDamage(1);
            frames(c.framesApart);
        }
        // Gives the last shake time to end before the rotation is measured.
        frames(30);
        // The turn left over between the two rotations. A shake that took an already shaken
        // rotation as its rest would leave an error here, which 200 hits could add up.
        const float off = glm::degrees(glm::angle(glm::inverse(pose) * camera.localRotation()));
        EXPECT_LT(off, 1e-3f) << c.hits << " hits " << c.framesApart << " frames apart";
    }
}

TEST_F(ViewTest, RigGlidesAfterItsTargetAndStaysWithoutOne) {
    Rig();
    Transform& rig = view->transform();
    Frames(30);
    ExpectNear(rig.position(), {0, 0, 0});
    ExpectNear(rig.forward(), {0, 0, 1});

    GameObject& target = scene.CreateObject("Target");
    target.transform().SetPosition({30, 0, 40});
    view->move = &target.transform();
    Frames(1);
    // The target is 50 units away, so the first frame may cover less than a tenth of the way.
    EXPECT_LT(glm::length(rig.position()), 5.0f) << "no jump";
    Frames(120);
    ExpectNear(rig.position(), {30, 0, 40}, 0.05f);
    // A move target changes only the position; the rig still faces +z.
    ExpectNear(rig.forward(), {0, 0, 1});

    scene.Destroy(target);
    Frames(1);
    // Read one frame after the target is destroyed, with view->move not reset by the test; from
    // here the rig must hold its place.
    const glm::vec3 left = rig.position();
    Frames(30);
    ExpectNear(rig.position(), left);
}

TEST_F(ViewTest, RigTurnsToFaceItsLookTarget) {
    Rig();
    GameObject& target = scene.CreateObject("Look");
    target.transform().SetPosition({10, 0, 0});
    view->look = &target.transform();
    // Four seconds for a quarter turn, from +z to the target on +x.
    Frames(240);
    ExpectNear(view->transform().forward(), {1, 0, 0}, 0.01f);
}

}  // namespace
}  // namespace cf
