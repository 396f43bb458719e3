/*
 * Exercises sounds, haptics, particles, trails and material properties in a headless scene. What
 * is played, pulsed or emitted is tallied in the scene's FeedbackLog whether or not a device is
 * attached, so tests read counts there and use fakes only to see what reaches an output. Time
 * passes only through Scene::Frame, which makes lifetimes and trail ages exact to the frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/feedback/Audio.h"
#include "engine/feedback/AudioSource.h"
#include "engine/feedback/FeedbackLog.h"
#include "engine/feedback/Haptics.h"
#include "engine/feedback/MeshRenderer.h"
#include "engine/feedback/ParticleSystem.h"
#include "engine/feedback/TrailRenderer.h"

namespace cf {
namespace {

struct FeedbackTest : ::testing::Test {
    Scene scene{42};
    // Declared after scene because members are initialised in order and this reference is taken
    // from it.
    FeedbackLog& log = scene.system<FeedbackLog>();

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.Frame(1.0f / 60.0f);
    }
};

// Writes into a vector owned by the test, since the output itself is handed over to Audio. Loops
// and stops carry a prefix in the clip name, so they can't be mistaken for plain plays.
struct RecordingOutput : AudioOutput {
    std::vector<std::pair<std::string, float>>* played;
    explicit RecordingOutput(std::vector<std::pair<std::string, float>>* log) : played(log) {}
    void Play(const std::string& clip, float volume) override { played->push_back({clip, volume}); }
    void Loop(const std::string& clip, float volume) override {
        played->push_back({"loop " + clip, volume});
    }
    void Stop(const std::string& clip) override { played->push_back({"stop " + clip, 0}); }
};

// Keeps its count in the test's own variable, which stays readable after the motor has been moved
// into Haptics. It starts out unsupported so that a test can see the answer change.
struct FakeMotor : HapticsDevice {
    bool works = false;
    int* pulses;
    explicit FakeMotor(int* count) : pulses(count) {}
    bool supported() const override { return works; }
    void Pulse(HapticImpact) override { ++*pulses; }
};

TEST_F(FeedbackTest, SoundsAreCountedByTheirFieldNameAndReachTheOutput) {
    GameObject& effect = scene.CreateObject("Effect");
    AudioSource& click = effect.AddComponent<AudioSource>();
    click.name = "clickSound";
    click.clip = "click";
    click.volume = 0.5f;
    AudioSource& pop = scene.CreateObject("popSound").AddComponent<AudioSource>();
    std::vector<std::pair<std::string, float>> played;

    click.Play();  // headless: counted, nothing to hear
    scene.system<Audio>().SetOutput(std::make_unique<RecordingOutput>(&played));
    click.Play();
    pop.Play();
    pop.SetEnabled(false);
    pop.Play();

    // click counts both with and without an output. pop was given no name, so it is counted under
    // its object's name, and its second Play is ignored because the source is disabled.
    EXPECT_EQ(log.sounds(), (std::map<std::string, int>{{"clickSound", 2}, {"popSound", 1}}));
    // Only click's second Play and pop's first arrive: the very first had no output to go to.
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0], (std::pair<std::string, float>{"click", 0.5f}));
}

TEST_F(FeedbackTest, HapticsWithoutADeviceCountAsSupportedAndADeviceAnswersForItself) {
    Haptics& haptics = scene.system<Haptics>();
    EXPECT_TRUE(haptics.supported());
    haptics.Light();
    haptics.Medium();
    haptics.Light();
    EXPECT_EQ(log.lightPulses(), 2);
    EXPECT_EQ(log.mediumPulses(), 1);

    int felt = 0;
    auto motor = std::make_unique<FakeMotor>(&felt);
    // Taken before the move. Moving a unique_ptr leaves the object where it is, so the reference
    // stays good while Haptics keeps the device.
    FakeMotor& device = *motor;
    haptics.SetDevice(std::move(motor));
    EXPECT_FALSE(haptics.supported());
    device.works = true;
    EXPECT_TRUE(haptics.supported());
    haptics.Medium();
    EXPECT_EQ(felt, 1);
    EXPECT_EQ(log.mediumPulses(), 2);
}

TEST_F(FeedbackTest, BurstsAreCountedPerEmitAndTheirParticlesFallFadeAndDie) {
    GameObject& object = scene.CreateObject("KillParticles");
    object.transform().SetPosition({1, 2, 3});
    ParticleSystem& kill = object.AddComponent<ParticleSystem>();
    kill.name = "kill";
    // Equal ends give each particle the same lifetime, and without speed or drag only gravity
    // moves it, so the numbers below can be worked out.
    kill.startLifetime = {0.5f, 0.5f};
    kill.startSpeed = {0, 0};
    kill.gravity = 10;
    kill.drag = 0;

    kill.Emit(10);
    ParticleSystem::EmitParams at;
    at.position = glm::vec3(5, 5, 5);
    at.startColor = glm::vec4(1, 0, 0, 1);
    at.startSize = 2;
    kill.Emit(20, at);
    // A burst is one Emit call however many particles it makes: two bursts, 10 + 20 particles. The
    // first ten start at the object, the rest at the position passed in.
    EXPECT_EQ(log.bursts(), (std::map<std::string, int>{{"kill", 2}}));
    ASSERT_EQ(kill.particles().size(), 30u);
    EXPECT_EQ(kill.particles()[0].position, glm::vec3(1, 2, 3));
    EXPECT_EQ(kill.particles()[10].position, glm::vec3(5, 5, 5));
    EXPECT_EQ(kill.particles()[10].startColor, glm::vec4(1, 0, 0, 1));

    Frames(15);  // 0.25 s: half the lifetime
    const ParticleSystem::Particle& p = kill.particles()[10];
    EXPECT_LT(p.position.y, 5.0f);
    // Alpha has fallen from 1 to about 0.5 and size from 2 to about 1, both in step with the age.
    EXPECT_NEAR(kill.ColorOf(p).w, 0.5f, 0.02f);
    EXPECT_NEAR(kill.SizeOf(p), 1.0f, 0.04f);
    // 31 frames in all are about 0.52 s, just past the lifetime of 0.5 s. The reference p must not
    // be used from here on.
    Frames(16);
    EXPECT_TRUE(kill.particles().empty());

    scene.time.timeScale = 0;  // paused: a burst waits where it was made
    kill.Emit(5);
    Frames(60);
    EXPECT_EQ(kill.particles().size(), 5u);
}

TEST_F(FeedbackTest, BurstsAreDeterministicAndLeaveTheGameRandomSequenceAlone) {
    // Each run has a scene of its own with the same seed, and returns the particle velocities
    // together with the next number of the game's random sequence.
    auto run = [](int burst) {
        Scene scene(7);
        ParticleSystem& system = scene.CreateObject("explosion").AddComponent<ParticleSystem>();
        system.Emit(burst);
        std::vector<glm::vec3> velocities;
        for (const auto& p : system.particles())
            velocities.push_back(p.velocity);
        return std::pair{velocities, scene.random.Next()};
    };
    auto [first, nextAfterSmall] = run(10);
    auto [again, unused] = run(10);
    auto [bigger, nextAfterBig] = run(50);
    EXPECT_EQ(first, again);
    // Ten or fifty particles leave the game's next number the same, so effects can't change how a
    // seeded game plays out.
    EXPECT_EQ(nextAfterSmall, nextAfterBig);
}

TEST_F(FeedbackTest, TrailKeepsRecentPointsWhileEmittingAndForgetsThemOnClear) {
    GameObject& arrow = scene.CreateObject("arrow");
    TrailRenderer& trail = arrow.AddComponent<TrailRenderer>();
    trail.time = 0.1f;
    trail.minVertexDistance = 0.5f;
    // Distance counts from the last point kept: 0.6 is measured from 0, not from 0.2, and 1.2 from
    // 0.6, which gives three points. The four frames last about 0.07 s, so the first point has not
    // yet expired.
    for (float z : {0.0f, 0.2f, 0.6f, 1.2f}) {
        arrow.transform().SetPosition({0, 0, z});
        Frames(1);
    }
    ASSERT_EQ(trail.points().size(), 3u) << "the 0.2 step was too short to drop a point";
    EXPECT_EQ(trail.points().back().position, glm::vec3(0, 0, 1.2f));

    trail.emitting = false;
    arrow.transform().SetPosition({0, 0, 5});
    Frames(3);  // 0.05 s
    EXPECT_EQ(trail.points().back().position, glm::vec3(0, 0, 1.2f)) << "no point while off";
    // Nine frames with emission off make 0.15 s, longer than the trail time of 0.1 s, so the last
    // point has gone too.
    Frames(6);  // 0.1 s after the last point
    EXPECT_TRUE(trail.points().empty());

    trail.emitting = true;
    Frames(1);
    // An empty trail takes its first point at once, with no distance to cover.
    EXPECT_EQ(trail.points().size(), 1u);
    trail.Clear();
    EXPECT_TRUE(trail.points().empty());
}

TEST_F(FeedbackTest, MaterialPropertiesByNameOverTheBaseColour) {
    MeshRenderer& cell = scene.CreateObject("cell").AddComponent<MeshRenderer>();
    cell.color = {0.2f, 0.8f, 0.6f, 1};
    EXPECT_EQ(cell.drawColor(), cell.color);
    EXPECT_EQ(cell.glow(), 0.0f);
    cell.SetFloat("_Glow", 1);
    cell.SetColor("_Color", {1, 0, 0, 1});
    // Setting a name again replaces its value.
    cell.SetFloat("_Glow", 0.5f);
    EXPECT_EQ(cell.glow(), 0.5f);
    EXPECT_EQ(cell.drawColor(), glm::vec4(1, 0, 0, 1));
    EXPECT_TRUE(cell.HasProperty("_Color"));
    cell.ClearProperties();
    // Clearing uncovers the base colour, which SetColor never changed.
    EXPECT_EQ(cell.drawColor(), cell.color);
    EXPECT_FALSE(cell.HasProperty("_Glow"));
}

}  // namespace
}  // namespace cf
