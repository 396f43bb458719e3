#include "OrganFixture.h"
#include "engine/core/Maths.h"
#include "flow/Game.h"
#include "organs/Limb.h"

namespace cf {
namespace {

class LimbTest : public OrganFixture {
protected:
    // A chain of two segments over a loop of 100 frames, frame k turned k degrees about y.
    Limb& Build(int frames) {
        GameObject& object = scene.CreateObject("Blade");
        Limb& limb = object.AddComponent<Limb>();
        limb.frames = frames;
        for (int k = 0; k < frames; ++k)
            limb.rotations.push_back(Maths::AngleAxis(static_cast<float>(k), {0, 1, 0}));
        Transform* previous = &object.transform();
        for (int i = 0; i < 2; ++i) {
            Transform& segment = scene.CreateObject("Segment", previous).transform();
            limb.segments.push_back(&segment);
            previous = &segment;
        }
        limb.shifts = {0, 7};
        return limb;
    }

    static float Yaw(const Transform& segment) {
        return Maths::SignedAngle({0, 0, 1}, segment.localRotation() * glm::vec3(0, 0, 1),
                                  {0, 1, 0});
    }

    void TearDown() override { Game::frame = 0; }
};

TEST_F(LimbTest, EachInstanceSwingsWithItsOwnPhaseInStepWithTheFrameCounter) {
    Limb& limb = Build(100);
    const int phase = limb.shifts[0];
    EXPECT_EQ(limb.shifts[1], phase + 7);
    Game::frame = 250;
    Frames(1);
    EXPECT_NEAR(Yaw(*limb.segments[0]), static_cast<float>((phase + 250) % 100), 1e-3f);
    EXPECT_NEAR(Yaw(*limb.segments[1]), static_cast<float>((phase + 257) % 100), 1e-3f);
}

TEST_F(LimbTest, ActivateBlendsToThePoseTheSwingShowsTimeFromNow) {
    Limb& limb = Build(100);
    const int phase = limb.shifts[0];
    Game::frame = 40;
    limb.SetEnabled(false);
    limb.segments[0]->SetLocalRotation(Maths::AngleAxis(-30, {0, 1, 0}));
    limb.Activate(0.25f);  // 15 frames ahead: the pose of frame 55
    // The game's frame counter runs on meanwhile, as Game's update keeps it.
    for (int i = 1; i <= 14; ++i) {
        Game::frame = 40 + i;
        Frames(1);
    }
    EXPECT_FALSE(limb.enabled());
    // A linear blend one frame short of its end: within a frame's step of the target.
    EXPECT_NEAR(Yaw(*limb.segments[0]), static_cast<float>((phase + 55) % 100), 6.0f);
    EXPECT_NEAR(Yaw(*limb.segments[1]), static_cast<float>((phase + 62) % 100), 6.0f);
    Game::frame = 55;
    Frames(1);
    // Switched on again where the blend ended: the swing goes on from the same pose.
    EXPECT_TRUE(limb.enabled());
    EXPECT_NEAR(Yaw(*limb.segments[0]), static_cast<float>((phase + 55) % 100), 1e-3f);
}

TEST_F(LimbTest, OneFrameHoldsOnePose) {
    Limb& limb = Build(1);
    EXPECT_EQ(limb.FrameAt(limb.shifts[1], 12345), 0);
    EXPECT_EQ(limb.FrameAt(-3, -7), 0);
    Limb& longer = Build(10);
    EXPECT_EQ(longer.FrameAt(-3, 1), 8);  // negative sums wrap into the loop
}

}  // namespace
}  // namespace cf
