/*
 * Checks how tweens and sequences move values over time, with each case held as a named table row.
 * A parameterised test picks a row by index and hands it a fresh Rig, so time, tweens and the log
 * start anew for every row. A row typically builds its tweens, steps frames of chosen length and
 * then compares values, since tweens advance only when a frame runs. The expected numbers follow
 * from three things: the ease curve, the start value the tween captured and the time elapsed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Maths.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace cf {
namespace {

constexpr uint64_t seed = 7;

// A scene, its tweens and a few plain floats to animate. Frames are fixed: Step(dt) runs one,
// Advance(seconds) runs 1/60 s frames. The frame cap is lifted so that one frame can carry a
// tween to any time a row names.
struct Rig {
    Rig() { scene.time.maximumDeltaTime = 100; }

    Scene scene{seed};
    // Taken from scene, so scene has to be declared first: members are initialised in declaration
    // order.
    TweenManager& tweens = TweenManager::Of(scene);
    float x = 0;
    float y = 0;
    std::vector<std::string> log;

    // The tween reads and writes the float through a raw pointer on later frames, so the float
    // must stay alive for as long as frames are stepped.
    Tween To(float& value, float end, float duration) {
        float* v = &value;
        return tweens.To([v] { return *v; }, [v](float f) { *v = f; }, end, duration);
    }
    Transform& Object(glm::vec3 position = glm::vec3(0.0f)) {
        Transform& t = scene.CreateObject("moved").transform();
        t.SetPosition(position);
        return t;
    }
    // The callback holds this Rig by address, so the Rig may not move while the callback can still
    // run. Entries land in call order, which is what the rows compare.
    TweenCallback Note(std::string entry) {
        return [this, entry] { log.push_back(entry); };
    }
    void Step(float dt) { scene.Frame(dt); }
    // Rounds to whole frames: 0.25 s is 15 frames. Summing 1/60 s leaves a small float error, so
    // an exact instant is better reached with Step.
    void Advance(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds * 60.0f));
        for (int i = 0; i < frames; ++i)
            scene.Frame(1.0f / 60.0f);
    }
};

using Log = std::vector<std::string>;

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

// Compares the angle between the rotations, because different Euler triples can name the same one,
// such as yaw 350 and yaw -10.
void ExpectRotation(glm::quat actual, glm::vec3 expectedEuler, float degrees = 0.01f) {
    EXPECT_LT(Maths::Angle(actual, Maths::Euler(expectedEuler)), degrees)
        << "euler (" << Maths::EulerAngles(actual).x << ", " << Maths::EulerAngles(actual).y << ", "
        << Maths::EulerAngles(actual).z << ")";
}

// The name becomes part of a test name, so googletest needs it unique and made of letters, digits
// or underscores.
struct Row {
    const char* name;
    std::function<void(Rig&)> run;
};

const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        {"Row01DefaultEaseIsOutQuad",
         [](Rig& r) {
             r.To(r.x, 1, 1);
             r.Step(0.25f);
             // OutQuad at a quarter is 1 - 0.75 * 0.75 = 0.4375.
             EXPECT_NEAR(r.x, 0.4375f, 1e-6f);
         }},
        {"Row02BackEasesOvershoot",
         [](Rig& r) {
             r.To(r.x, 1, 1).SetEase(Ease::OutBack);
             r.To(r.y, 1, 1).SetEase(Ease::InBack);
             r.Step(0.5f);
             // The two curves mirror each other, so at the midpoint they add up to 1: one is
             // 0.0877 past the end, the other as far before the start.
             EXPECT_NEAR(r.x, 1.0876975f, 1e-6f);
             EXPECT_NEAR(r.y, -0.0876975f, 1e-6f);
         }},
        {"Row03EaseCurves",
         [](Rig&) {
             // InBounce mirrors OutBounce: 1 - 0.765625 = 0.234375.
             EXPECT_NEAR(EaseValue(Ease::InBounce, 0.5f), 0.234375f, 1e-6f);
             EXPECT_NEAR(EaseValue(Ease::InOutSine, 0.25f), 0.1464466f, 1e-6f);
             EXPECT_NEAR(EaseValue(Ease::OutSine, 0.5f), 0.7071068f, 1e-6f);
             EXPECT_NEAR(EaseValue(Ease::InQuad, 0.25f), 0.0625f, 1e-6f);
             EXPECT_NEAR(EaseValue(Ease::OutBack, 0.58f), 1.1f, 1e-3f);
             for (Ease ease :
                  {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::OutSine, Ease::InOutSine,
                   Ease::InBack, Ease::OutBack, Ease::InBounce, Ease::OutBounce}) {
                 EXPECT_NEAR(EaseValue(ease, 0), 0, 1e-6f);
                 EXPECT_NEAR(EaseValue(ease, 1), 1, 1e-6f);
             }
         }},
        {"Row04StartIsReadWhenTheDelayRunsOut",
         [](Rig& r) {
             r.To(r.x, 10, 1).SetDelay(0.5f);
             for (int i = 0; i < 3; ++i)
                 r.Step(0.1f);
             // Changed at 0.3 s, inside the delay. The next two steps use the delay up, and only
             // then is the start read, as 4.
             r.x = 4;
             r.Step(0.1f);
             r.Step(0.1f);
             EXPECT_FLOAT_EQ(r.x, 4);
             for (int i = 0; i < 5; ++i)
                 r.Step(0.1f);
             // Halfway, OutQuad gives 0.75, so x = 4 + 6 * 0.75 = 8.5. A start of 0 read at
             // creation would give 7.5.
             EXPECT_NEAR(r.x, 8.5f, 1e-4f);
         }},
        {"Row05PausedSequenceCapturesWhenPlayed",
         [](Rig& r) {
             Sequence s = r.tweens.NewSequence();
             s.Append(r.To(r.x, 5, 1).SetEase(Ease::Linear)).Pause();
             for (int i = 0; i < 12; ++i)
                 r.Step(0.25f);
             r.x = 2;
             s.Play();
             r.Step(0.25f);
             r.Step(0.25f);
             // Half of the way from 2, the value when played, to 5. A start read before the pause
             // would give 2.5.
             EXPECT_FLOAT_EQ(r.x, 3.5f);
         }},
        {"Row06CallbackRunsBetweenTweensInOneTick",
         [](Rig& r) {
             int calls = 0;
             r.tweens.NewSequence()
                 .Append(r.To(r.x, 1, 1).SetEase(Ease::Linear))
                 .AppendCallback([&] {
                     ++calls;
                     r.x = 10;
                 })
                 .Append(r.To(r.x, 0, 1).SetEase(Ease::Linear));
             // One tick covers the first tween, the callback and half of the second tween, in
             // timeline order. The second tween reads its start after the callback wrote 10, so it
             // stands at 5.
             r.Step(1.5f);
             EXPECT_FLOAT_EQ(r.x, 5);
             EXPECT_EQ(calls, 1);
         }},
        {"Row07CallbackInsertedAfterTheTweenAtItsStartRunsAfterCapture",
         [](Rig& r) {
             r.tweens.NewSequence()
                 .Append(r.To(r.x, 1, 1).SetEase(Ease::Linear))
                 .Append(r.To(r.x, 0, 1).SetEase(Ease::Linear))
                 .InsertCallback(1, [&] { r.x = 10; });
             // The second tween and the callback both sit at 1 s, and the tween was added first.
             // It captures 1 and writes 0.5, then the callback overwrites that with 10.
             r.Step(1.5f);
             EXPECT_FLOAT_EQ(r.x, 10);
             r.Step(0.1f);
             // At 1.6 s the tween writes 1 - 0.6 = 0.4 from its own start, wiping out the 10. Had
             // it captured 10, x would be 4.
             EXPECT_NEAR(r.x, 0.4f, 1e-5f);
         }},
        {"Row08RestartShowsTheEndOnTheBoundary",
         [](Rig& r) {
             r.To(r.x, 1, 1).SetEase(Ease::Linear).SetLoops(-1);
             for (int i = 0; i < 4; ++i)
                 r.Step(0.25f);
             // At exactly 1 s the finished loop's end is shown, not the next loop's start of 0.
             EXPECT_FLOAT_EQ(r.x, 1);
             r.Step(0.25f);
             EXPECT_FLOAT_EQ(r.x, 0.25f);
         }},
        {"Row09YoyoRetracesTheCurve",
         [](Rig& r) {
             r.To(r.x, 1, 1).SetLoops(-1, LoopType::Yoyo);
             for (int i = 0; i < 5; ++i)
                 r.Step(0.25f);
             // At 1.25 s the curve is read backwards, at 0.75: 1 - 0.25 * 0.25 = 0.9375. Easing
             // the way back afresh would give 1 - 0.4375 = 0.5625.
             EXPECT_FLOAT_EQ(r.x, 0.9375f);
             for (int i = 0; i < 4; ++i)
                 r.Step(0.25f);
             EXPECT_FLOAT_EQ(r.x, 0.4375f);
         }},
        {"Row10FiniteYoyoEndsByParity",
         [](Rig& r) {
             int completes = 0;
             r.To(r.x, 1, 1).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++completes; });
             r.To(r.y, 1, 1).SetLoops(3, LoopType::Yoyo).OnComplete([&] { ++completes; });
             r.Advance(4);
             // An even number of loops ends at the start value, an odd number at the end value.
             // OnComplete runs once per tween, not per loop, hence 2 calls for five loops.
             EXPECT_FLOAT_EQ(r.x, 0);
             EXPECT_FLOAT_EQ(r.y, 1);
             EXPECT_EQ(completes, 2);
         }},
        {"Row11EndlessYoyoKilledWithCompleteStaysPut",
         [](Rig& r) {
             Tween t = r.To(r.x, 1, 1)
                           .SetLoops(-1, LoopType::Yoyo)
                           .OnComplete(r.Note("complete"))
                           .OnKill(r.Note("kill"));
             for (int i = 0; i < 5; ++i)
                 r.Step(0.25f);
             // An endless tween has no final value to jump to, so x keeps its value from 1.25 s
             // and OnComplete is skipped, while OnKill still runs.
             t.Kill(true);
             EXPECT_FLOAT_EQ(r.x, 0.9375f);
             EXPECT_EQ(r.log, Log{"kill"});
             EXPECT_FALSE(t.isActive());
         }},
        {"Row12SequenceLayout",
         [](Rig& r) {
             float a = 0, b = 0, c = 0, d = 0, e = 0;
             int calls = 0;
             Sequence s = r.tweens.NewSequence();
             // A fills 0 to 1 s, the interval moves B to 1.5 to 3.5 s, and C joins B at 1.5 s. D
             // is inserted at 0.25 s, and E joins D because D was the last one added. The callback
             // goes to the overall end, 3.5 s, not to the end of the inserted tweens.
             s.Append(r.To(a, 1, 1).SetEase(Ease::Linear))
                 .AppendInterval(0.5f)
                 .Append(r.To(b, 1, 2).SetEase(Ease::Linear))
                 .Join(r.To(c, 1, 1).SetEase(Ease::Linear))
                 .Insert(0.25f, r.To(d, 1, 1).SetEase(Ease::Linear))
                 .Join(r.To(e, 1, 0.5f).SetEase(Ease::Linear))
                 .AppendCallback([&] { ++calls; });
             EXPECT_FLOAT_EQ(s.duration(), 3.5f);
             for (int i = 0; i < 4; ++i)
                 r.Step(0.125f);
             // t = 0.5: A and D (0.25) and E (0.25) run; B and C wait for 1.5.
             EXPECT_FLOAT_EQ(a, 0.5f);
             EXPECT_FLOAT_EQ(d, 0.25f);
             EXPECT_FLOAT_EQ(e, 0.5f);
             EXPECT_FLOAT_EQ(b, 0);
             EXPECT_FLOAT_EQ(c, 0);
             for (int i = 0; i < 10; ++i)
                 r.Step(0.125f);
             EXPECT_FLOAT_EQ(b, 0.125f);  // t = 1.75
             EXPECT_FLOAT_EQ(c, 0.25f);
             EXPECT_FLOAT_EQ(d, 1);
             for (int i = 0; i < 13; ++i)
                 r.Step(0.125f);
             EXPECT_EQ(calls, 0);  // t = 3.375
             // Eighths of a second add up without rounding, so this step lands on 3.5 s exactly.
             r.Step(0.125f);
             EXPECT_EQ(calls, 1);
             EXPECT_FALSE(s.isActive());
         }},
        {"Row13JoinAfterADelayedAppendStartsAtTheDelayedTime",
         [](Rig& r) {
             Sequence s = r.tweens.NewSequence();
             // The delay moves the first tween to 0.5 s and lengthens the sequence to 1.5 s. Join
             // takes that delayed start.
             s.Append(r.To(r.x, 1, 1).SetEase(Ease::Linear).SetDelay(0.5f))
                 .Join(r.To(r.y, 1, 1).SetEase(Ease::Linear));
             EXPECT_FLOAT_EQ(s.duration(), 1.5f);
             r.Step(0.5f);
             EXPECT_FLOAT_EQ(r.x, 0);
             EXPECT_FLOAT_EQ(r.y, 0);
             r.Step(0.5f);
             EXPECT_FLOAT_EQ(r.x, 0.5f);
             EXPECT_FLOAT_EQ(r.y, 0.5f);
         }},
        {"Row14CallbackAtZeroFiresEveryRestartLoop",
         [](Rig& r) {
             int calls = 0;
             r.tweens.NewSequence()
                 .InsertCallback(0, [&] { ++calls; })
                 .Append(r.To(r.x, 1, 1))
                 .SetLoops(3);
             // Four seconds outlast the three loops of 1 s, so an extra call after the end would
             // show in the count.
             r.Advance(4);
             EXPECT_EQ(calls, 3);
         }},
        {"Row15CallbackOnlySequenceFiresAllOnItsFirstTick",
         [](Rig& r) {
             r.tweens.NewSequence()
                 .AppendCallback(r.Note("a"))
                 .AppendCallback(r.Note("b"))
                 .AppendCallback(r.Note("c"))
                 .OnComplete(r.Note("complete"));
             // The sequence has no length, so a single short frame runs it from end to end.
             r.Step(1.0f / 60.0f);
             EXPECT_EQ(r.log, (Log{"a", "b", "c", "complete"}));
         }},
        {"Row16KillWithCompleteMidSequence",
         [](Rig& r) {
             Sequence s = r.tweens.NewSequence();
             s.Append(r.To(r.x, 1, 1).OnComplete(r.Note("x complete")))
                 .AppendCallback(r.Note("internal"))
                 .Append(r.To(r.y, 2, 1).OnComplete(r.Note("y complete")))
                 .OnComplete(r.Note("complete"))
                 .OnKill(r.Note("kill"));
             r.Advance(0.5f);
             // Completing takes both nested tweens to their ends and runs their OnComplete, even
             // for the second, which has not started. The sequence's own timeline callback is
             // skipped, so "internal" is not logged.
             s.Kill(true);
             EXPECT_FLOAT_EQ(r.x, 1);
             EXPECT_FLOAT_EQ(r.y, 2);
             EXPECT_EQ(r.log, (Log{"x complete", "y complete", "complete", "kill"}));
         }},
        {"Row17KillByTargetSparesNestedTweens",
         [](Rig& r) {
             Transform& t = r.Object();
             r.tweens.NewSequence().Append(Tweens::Move(t, {1, 0, 0}, 1).SetEase(Ease::Linear));
             r.Advance(0.25f);
             // Kill returns how many tweens it ended. The move is nested, so only its sequence
             // controls it, and it goes on to 0.5.
             EXPECT_EQ(r.tweens.Kill(&t), 0);
             r.Advance(0.25f);
             EXPECT_NEAR(t.position().x, 0.5f, 1e-4f);
         }},
        {"Row18PunchWaypoints",
         [](Rig& r) {
             Transform& t = r.Object({0, 3, 0});
             Tweens::PunchPosition(t, {0, 1, 0}, 1, 10, 1);
             // The ten swings last 1, 2, up to 10 parts of 55, so the first ends at 1/55 s, at
             // full strength.
             r.Step(1.0f / 55.0f);
             ExpectNear(t.localPosition(), {0, 4, 0});
             r.Step(0.5f - 1.0f / 55.0f);
             // At 0.5 s the seventh swing, from 21/55 to 28/55 s, is 6.5/7 done. It runs from -0.5
             // to +0.4, and OutQuad gives -0.5 + 0.9 * 0.994898 = 0.39541 above the base of 3.
             ExpectNear(t.localPosition(), {0, 3.39541f, 0});
             r.Step(0.25f);
             r.Step(0.25f);
             EXPECT_EQ(t.localPosition(), glm::vec3(0, 3, 0));
         }},
        {"Row19PunchElasticityAndGrowingSegments",
         [](Rig& r) {
             Transform& t = r.Object();
             // Half a second at 10 makes five swings. Strength falls by a fifth each time, and
             // elasticity 0.5 halves the backward ones: -0.8 becomes -0.4.
             Tweens::PunchPosition(t, {1, 0, 0}, 0.5f, 10, 0.5f);
             // Waypoints +1, -0.4, +0.6, -0.2, 0 at T_k = 0.5 k(k+1) / 30.
             const float times[] = {1.0f / 30, 0.05f, 0.1f, 0.2f, 1.0f / 3, 0.5f};
             // The second time, 0.05 s, is a quarter into the second segment, so OutQuad gives 1 -
             // 1.4 * 0.4375 = 0.3875.
             const float expected[] = {1, 0.3875f, -0.4f, 0.6f, -0.2f, 0};
             float now = 0;
             for (int i = 0; i < 6; ++i) {
                 r.Step(times[i] - now);
                 now = times[i];
                 EXPECT_NEAR(t.localPosition().x, expected[i], 1e-4f) << "t = " << now;
             }
         }},
        {"Row20ShakeWaypoints",
         [](Rig& r) {
             Transform& t = r.Object();
             // A generator with the scene's seed repeats the shake's first draw. This holds only
             // while nothing else in the scene draws a number before the shake.
             Random replay(seed);
             const float firstAngle = replay.Range(0.0f, 360.0f) * Maths::deg2Rad;
             const glm::vec3 along(std::cos(firstAngle), std::sin(firstAngle), 0);
             Tweens::ShakeRotation(t, 1, 30, 10, 0, true);
             const float t1 = 1.0f / 55, t2 = 3.0f / 55;
             r.Step(t1);
             ExpectRotation(t.localRotation(), 30.0f * along);
             r.Step((t2 - t1) / 2);
             // With randomness 0 the second waypoint lies straight opposite, at 30 * 0.9 = 27.
             // Shake segments are linear, so midway between +30 and -27 is 1.5.
             ExpectRotation(t.localRotation(), 1.5f * along);
             r.Advance(1);
             EXPECT_EQ(t.localRotation(), glm::quat(1, 0, 0, 0));
         }},
        {"Row21JumpLinear",
         [](Rig& r) {
             Transform& t = r.Object();
             Tweens::Jump(t, {4, 0, 0}, 2, 1, 1).SetEase(Ease::Linear);
             r.Step(0.25f);
             // The height follows 4 * 2 * p * (1 - p) for progress p: 1.5 at a quarter, 2 at the
             // half.
             ExpectNear(t.position(), {1, 1.5f, 0});
             r.Step(0.25f);
             ExpectNear(t.position(), {2, 2, 0});
             r.Step(0.5f);
             ExpectNear(t.position(), {4, 0, 0}, 1e-6f);
         }},
        {"Row22JumpDefaultsToOutQuadProgress",
         [](Rig& r) {
             Transform& t = r.Object();
             Tweens::Jump(t, {4, 0, 0}, 2, 1, 1);
             r.Step(0.5f);
             // OutQuad makes progress 0.75 out of half the time, and the height uses it too: 8 *
             // 0.75 * 0.25 = 1.5.
             ExpectNear(t.position(), {3, 1.5f, 0});
         }},
        {"Row23JumpOntoAHigherEnd",
         [](Rig& r) {
             Transform& t = r.Object();
             Tweens::Jump(t, {4, 1, 0}, 2, 1, 1).SetEase(Ease::Linear);
             r.Step(0.5f);
             // The climb to the end height has its own OutQuad even in a linear jump: 2 + 0.75. A
             // linear climb would give 2.5.
             EXPECT_NEAR(t.position().y, 2.75f, 1e-5f);
         }},
        {"Row24StraightPathAtConstantSpeed",
         [](Rig& r) {
             Transform& t = r.Object();
             Tweens::Path(t, {{2, 0, 0}, {4, 0, 0}}, 1, 10).SetEase(Ease::Linear);
             r.Step(0.25f);
             EXPECT_NEAR(t.position().x, 1, 1e-3f);
             r.Step(0.25f);
             EXPECT_NEAR(t.position().x, 2, 1e-5f);
         }},
        {"Row25CurvedPath",
         [](Rig& r) {
             Transform& t = r.Object();
             Tweens::Path(t, {{1, 1, 0}, {2, 0, 0}}, 1, 10).SetEase(Ease::Linear);
             r.Step(0.25f);
             // The path curves through its points; straight lines would give (0.5, 0.5) here.
             ExpectNear(t.position(), {0.4374f, 0.5734f, 0}, 1e-3f);
             r.Step(0.25f);
             ExpectNear(t.position(), {1.0011f, 1.0f, 0}, 1e-3f);
             r.Step(0.25f);
             ExpectNear(t.position(), {1.5489f, 0.5627f, 0}, 1e-3f);
         }},
        {"Row26FastRotationTurnsThroughThreeSixty",
         [](Rig& r) {
             Transform& t = r.Object();
             t.SetLocalEulerAngles({0, 350, 0});
             // The short way from 350 to 10 is +20, so a quarter is 355. Interpolating the plain
             // numbers would give 265.
             Tweens::LocalRotate(t, {0, 10, 0}, 1).SetEase(Ease::Linear);
             r.Step(0.25f);
             EXPECT_NEAR(t.localEulerAngles().y, 355, 1e-3f);
             r.Step(0.25f);
             // The angle may read just under 360 or just over 0; shifting by 180 before the
             // remainder brings both to about 0.
             EXPECT_NEAR(std::fmod(t.localEulerAngles().y + 180, 360) - 180, 0, 1e-3f);
         }},
        {"Row27LookAtTurnsTheWorldRotation",
         [](Rig& r) {
             Transform& t = r.Object();
             Tweens::LookAt(t, {10, 0, 0}, 1).SetEase(Ease::Linear);
             r.Step(0.5f);
             EXPECT_NEAR(t.eulerAngles().y, 45, 1e-3f);
             r.Step(0.5f);
             EXPECT_NEAR(t.eulerAngles().y, 90, 1e-3f);
             ExpectNear(t.forward(), {1, 0, 0});
         }},
        {"Row28SpeedBasedDuration",
         [](Rig& r) {
             Transform& t = r.Object();
             // Speed-based turns the 2 into a speed: a distance of 5 takes 5 / 2 = 2.5 s, and five
             // steps of 0.25 s are half of that.
             Tween move = Tweens::Move(t, {3, 4, 0}, 2).SetSpeedBased().SetEase(Ease::Linear);
             r.Step(0.25f);
             EXPECT_FLOAT_EQ(move.duration(), 2.5f);
             for (int i = 0; i < 4; ++i)
                 r.Step(0.25f);
             ExpectNear(t.position(), {1.5f, 2, 0});
         }},
        {"Row29SpeedBasedWithNoDistanceCompletesAtOnce",
         [](Rig& r) {
             Transform& t = r.Object({1, 1, 1});
             Tweens::Move(t, {1, 1, 1}, 2).SetSpeedBased().OnComplete(r.Note("complete"));
             r.Step(1.0f / 60.0f);
             EXPECT_EQ(r.log, Log{"complete"});
         }},
        {"Row30UnscaledTweensRunWhileTimeStands",
         [](Rig& r) {
             int updates = 0;
             r.To(r.x, 1, 2).SetEase(Ease::Linear).OnUpdate([&] { ++updates; });
             r.To(r.y, 1, 2).SetEase(Ease::Linear).SetUnscaled();
             // This stops scaled time only: x stays put and gets no OnUpdate, while y gains 1 s of
             // its 2 s.
             r.scene.time.timeScale = 0;
             r.Advance(1);
             EXPECT_FLOAT_EQ(r.x, 0);
             EXPECT_EQ(updates, 0);
             EXPECT_NEAR(r.y, 0.5f, 1e-4f);
         }},
        {"Row31RelativeEndFollowsTheStartAndOwnsItsAxis",
         [](Rig& r) {
             Transform& t = r.Object({1, 0, 0});
             Tweens::Move(t, Axis::X, 2, 1).SetRelative().SetEase(Ease::Linear);
             // Moved after the tween is made but before its first tick, so the start is 5 and the
             // end 5 + 2 = 7, not 3.
             t.SetPosition({5, 0, 0});
             r.Step(0.25f);
             EXPECT_FLOAT_EQ(t.position().x, 5.5f);
             for (int i = 2; i <= 4; ++i) {
                 t.SetPosition({100, 9, 0});  // another writer, every frame before the tick
                 r.Step(0.25f);
                 // Each tick writes x from the captured start, 5 + 2 * 0.25 * i, whatever the
                 // other writer left there, and does not touch y.
                 EXPECT_FLOAT_EQ(t.position().x, 5 + 0.5f * i);
                 EXPECT_FLOAT_EQ(t.position().y, 9);
             }
             EXPECT_FLOAT_EQ(t.position().x, 7);
         }},
    };
    return rows;
}

class TweenTable : public ::testing::TestWithParam<size_t> {};

TEST_P(TweenTable, Behaves) {
    Rig rig;
    Rows()[GetParam()].run(rig);
}

// The range excludes its end, so the indices match the table and a row added there becomes a test
// with no change here.
INSTANTIATE_TEST_SUITE_P(Rows, TweenTable, ::testing::Range<size_t>(0, Rows().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return std::string(Rows()[info.param].name);
                         });

}  // namespace
}  // namespace cf
