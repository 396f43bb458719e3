/*
 * Pins down what tweens and sequences do over time: callback order, delays, loops, kills, nesting,
 * destroyed targets and blending. The fixture runs a real scene, and Step advances it by one frame
 * of a chosen length, which ticks the tweens once. A test makes its tweens, steps to a chosen
 * moment and compares the value with one worked out by hand, mostly under a linear ease. Callbacks
 * append to a log, so their order and their absence can be checked too.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Maths.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace cf {
namespace {

using Log = std::vector<std::string>;

// Owns a tween on its own transform; destroying the object must end the tween without any call
// reaching freed memory (the sanitizer build watches this).
class Spinner : public Component {
public:
    // Set it before the spin can end, since both callbacks write through it.
    Log* log = nullptr;
    Tween spin;
    void Start() override {
        spin = Tweens::LocalRotate(transform(), glm::vec3(0, 90, 0), 1)
                   .OnComplete([this] { log->push_back(gameObject().name + " complete"); })
                   .OnKill([this] { log->push_back(gameObject().name + " kill"); });
    }
};

// Destroys an object from Update or LateUpdate, before or after the tween tick.
class Destroyer : public Component {
public:
    GameObject* victim = nullptr;
    bool late = false;
    int frame = 0;
    int atFrame = 0;
    void Update() override {
        // The counter moves only in the callback that `late` selects, and the equality holds on
        // one frame, so the victim is not touched again once destroyed.
        if (!late && ++frame == atFrame) scene().Destroy(*victim);
    }
    void LateUpdate() override {
        if (late && ++frame == atFrame) scene().Destroy(*victim);
    }
};

class TweenBehaviour : public ::testing::Test {
protected:
    // Lifts the cap on frame length, so that a Step of one or two seconds reaches the tweens
    // whole.
    TweenBehaviour() { scene.time.maximumDeltaTime = 100; }

    // The tween reads and writes through a pointer to the float, so the float must outlive it; the
    // tests pass the fixture's members.
    Tween To(float& value, float end, float duration) {
        float* v = &value;
        return tweens.To([v] { return *v; }, [v](float f) { *v = f; }, end, duration);
    }
    TweenCallback Note(std::string entry) {
        return [this, entry] { log.push_back(entry); };
    }
    void Step(float dt) { scene.Frame(dt); }

    Scene scene{3};
    TweenManager& tweens = TweenManager::Of(scene);
    float x = 0;
    float y = 0;
    Log log;
};

// Two loops of 0.5 s fit in the single 1 s tick: one update, but a step for each loop. The tween
// made inside OnComplete is left for the next tick, so y is still 0.
TEST_F(TweenBehaviour, OneTickFiresStartUpdateStepsCompleteThenKillAndNewTweensWait) {
    To(x, 1, 0.5f)
        .SetLoops(2)
        .OnStart(Note("start"))
        .OnUpdate(Note("update"))
        .OnStepComplete(Note("step"))
        .OnComplete([this] {
            log.push_back("complete");
            To(y, 1, 1).OnStart(Note("next start"));
        })
        .OnKill(Note("kill"));
    Step(1.0f);
    EXPECT_EQ(log, (Log{"start", "update", "step", "step", "complete", "kill"}));
    EXPECT_FLOAT_EQ(x, 1);
    EXPECT_FLOAT_EQ(y, 0);
    Step(0.25f);
    EXPECT_EQ(log.back(), "next start");
}

// The last Step shows that neither value moves any more: x stays at the 0.5 it had when killed, y
// at the end value it was sent to.
TEST_F(TweenBehaviour, KillStopsInPlaceAndCompleteJumpsToTheEndWithoutStarting) {
    Tween stopped = To(x, 1, 1).SetEase(Ease::Linear).OnComplete(Note("x complete"));
    stopped.OnKill(Note("x kill"));
    Tween completed = To(y, 4, 1).SetDelay(5).OnStart(Note("y start"));
    completed.OnComplete(Note("y complete")).OnKill(Note("y kill"));
    Step(0.5f);
    stopped.Kill();
    completed.Complete();  // never started: its delay has not run out
    EXPECT_EQ(log, (Log{"x kill", "y complete", "y kill"}));
    Step(0.25f);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_FLOAT_EQ(y, 4);
    EXPECT_FALSE(stopped.isActive());
    EXPECT_FALSE(completed.isActive());
}

// The paused second does not count towards the delay. After playing for 0.25 + 0.25 the delay is
// met but not exceeded; the third step reaches 0.75, and the 0.25 left over already moves x.
TEST_F(TweenBehaviour, DelayStartsOnlyOnceItIsStrictlyExceededAndOnlyWhilePlaying) {
    Tween t = To(x, 1, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnStart(Note("start"));
    t.Pause();
    Step(1);
    EXPECT_TRUE(log.empty());
    t.Play();
    Step(0.25f);
    Step(0.25f);
    EXPECT_TRUE(log.empty());
    Step(0.25f);
    EXPECT_EQ(log, Log{"start"});
    EXPECT_FLOAT_EQ(x, 0.25f);
}

// The callback sits at 1 s, inside the 1.5 s tick. Kill returns at once, so "after kill" comes
// before "kill", and the remaining 0.5 s does not reach the second tween.
TEST_F(TweenBehaviour, SequenceKilledByItsOwnCallbackSkipsTheRestAndHearsOnKillAfterTheTick) {
    Sequence s = tweens.NewSequence();
    s.Append(To(x, 1, 1))
        .AppendCallback([&] {
            log.push_back("callback");
            s.Kill();
            log.push_back("after kill");
        })
        .Append(To(y, 1, 1).OnStart(Note("y start")))
        .OnKill(Note("kill"));
    Step(1.5f);
    EXPECT_EQ(log, (Log{"callback", "after kill", "kill"}));
    EXPECT_FLOAT_EQ(y, 0);
}

TEST_F(TweenBehaviour, OperationsByTargetOrIdReachOnlyTopLevelTweens) {
    Transform& t = scene.CreateObject("target").transform();
    int key = 0;
    Tween move = Tweens::Move(t, {4, 0, 0}, 1).SetEase(Ease::Linear);
    Tween byId = To(x, 1, 1).SetEase(Ease::Linear).SetId(&key);
    Sequence s = tweens.NewSequence();
    Tween nested = Tweens::Scale(t, 2, 1);
    s.Append(nested);
    Step(0.25f);
    // The count is 1 although two tweens aim at the transform, as the nested scale is not reached.
    // The move stands at a quarter of 4, so x holds at 1 through the next step.
    EXPECT_EQ(tweens.Pause(&t), 1);
    EXPECT_EQ(tweens.Pause(&key), 1);
    Step(0.25f);
    EXPECT_FLOAT_EQ(t.position().x, 1);
    EXPECT_FLOAT_EQ(x, 0.25f);
    EXPECT_GT(t.localScale().x, 1.6f);  // nested: goes on
    nested.Kill();                      // nested tweens take orders from their sequence only
    EXPECT_TRUE(nested.isActive());
    EXPECT_EQ(tweens.Play(&t), 1);
    Step(0.25f);
    EXPECT_FLOAT_EQ(t.position().x, 2);
    // With true the move is completed before it goes, hence the jump from 2 to 4.
    EXPECT_EQ(tweens.Kill(&t, true), 1);
    EXPECT_FLOAT_EQ(t.position().x, 4);
    EXPECT_EQ(tweens.Kill(&key), 1);
    EXPECT_FALSE(move.isActive());
    EXPECT_FALSE(byId.isActive());
    EXPECT_TRUE(s.isActive());
}

TEST_F(TweenBehaviour, KillAllKillsNestedTweensTooWithoutCompleting) {
    Sequence s = tweens.NewSequence();
    s.Append(To(x, 1, 1).OnKill(Note("nested kill")).OnComplete(Note("nested complete")))
        .OnKill(Note("sequence kill"));
    To(y, 1, 1).OnKill(Note("tween kill"));
    Step(0.25f);
    // The count covers the sequence and the plain tween only, though the nested tween's OnKill
    // fires as well, right after its sequence's.
    EXPECT_EQ(tweens.KillAll(), 2);
    EXPECT_EQ(log, (Log{"sequence kill", "nested kill", "tween kill"}));
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenBehaviour, TweensOnADestroyedObjectDieSilentlyBeforeItsMemoryGoes) {
    for (bool late : {false, true}) {
        log.clear();
        const std::string name = late ? "late" : "early";
        GameObject& victim = scene.CreateObject(name);
        victim.AddComponent<Spinner>().log = &log;
        auto& destroyer = scene.CreateObject("destroyer").AddComponent<Destroyer>();
        destroyer.victim = &victim;
        destroyer.late = late;
        // Ten frames are well short of the spin's 1 s, while the 120 stepped make 2 s: a tween
        // that survived its object would have logged "complete".
        destroyer.atFrame = 10;
        for (int i = 0; i < 120; ++i)
            Step(1.0f / 60.0f);
        EXPECT_EQ(log, Log{name + " kill"});
        scene.Destroy(destroyer.gameObject());
        Step(1.0f / 60.0f);
    }
}

// The first second stays reserved for the dropped tween: at 1.5 s the other is half way, and the
// sequence ends at 2 s. The dropped tween's OnKill is not heard, unlike that of a top-level tween
// whose object is destroyed.
TEST_F(TweenBehaviour, ANestedTweenOnADestroyedObjectIsDroppedAndTheSequenceKeepsItsTiming) {
    GameObject& doomed = scene.CreateObject("doomed");
    Transform& kept = scene.CreateObject("kept").transform();
    tweens.NewSequence()
        .Append(Tweens::Move(doomed.transform(), {1, 0, 0}, 1).OnKill(Note("doomed kill")))
        .Append(Tweens::Move(kept, {1, 0, 0}, 1).SetEase(Ease::Linear))
        .OnComplete(Note("complete"))
        .OnKill(Note("kill"));
    Step(0.5f);
    scene.Destroy(doomed);
    Step(1.0f);
    EXPECT_FLOAT_EQ(kept.position().x, 0.5f);
    Step(0.5f);
    EXPECT_EQ(log, (Log{"complete", "kill"}));
}

TEST_F(TweenBehaviour, HandlesOfDeadTweensStayInertAfterTheSlotIsReused) {
    Tween old = To(x, 1, 1);
    old.Kill();
    Tween reused = To(y, 1, 1).SetEase(Ease::Linear);
    // The old handle must not reach the tween made since: had any of these calls done so, y would
    // not be at a linear 0.5.
    old.Kill();
    old.SetEase(Ease::OutBack).Pause();
    EXPECT_FALSE(old.isActive());
    EXPECT_TRUE(reused.isPlaying());
    Step(0.5f);
    EXPECT_FLOAT_EQ(y, 0.5f);

    Tween outlived;
    bool heard = false;
    {
        Scene gone;
        Transform& t = gone.CreateObject("moved").transform();
        // Taking the scene down ends the tween without calling OnKill, which here would create an
        // object in the dying scene. The handle outlives the scene and can still be asked and
        // killed.
        outlived = Tweens::Move(t, {1, 0, 0}, 1).OnKill([&] {
            heard = true;
            gone.CreateObject("made while the scene is taken apart");
        });
        gone.Frame(0.25f);
        EXPECT_TRUE(outlived.isActive());
    }
    EXPECT_FALSE(outlived.isActive());
    EXPECT_FALSE(heard);
    outlived.Kill();
}

TEST_F(TweenBehaviour, RelativeJumpHopsSeveralTimesToItsOffset) {
    Transform& t = scene.CreateObject("hopper").transform();
    t.SetPosition({1, 0, 0});
    // The offset counts from where the hopper stands, so it lands at 1 + 4 = 5. Two hops in 1 s
    // put the tops at 0.25 and 0.75 s and a landing at 0.5 s.
    Tweens::Jump(t, {4, 0, 0}, 1, 2, 1).SetRelative().SetEase(Ease::Linear);
    Step(0.25f);  // the top of the first of two hops
    EXPECT_NEAR(t.position().x, 2, 1e-5f);
    EXPECT_NEAR(t.position().y, 1, 1e-5f);
    Step(0.25f);
    EXPECT_NEAR(t.position().y, 0, 1e-5f);
    Step(0.5f);
    EXPECT_NEAR(t.position().x, 5, 1e-5f);
}

// The start value is read at the first tick, not on creation: from 5, half way to -10 is -2.5,
// whereas from 0 it would be -5.
TEST_F(TweenBehaviour, OfTwoTweensOnOnePropertyTheLaterCreatedWins) {
    To(x, 10, 1).SetEase(Ease::Linear);
    To(x, -10, 1).SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, -2.5f);  // the second started from the first one's 5, in the same tick
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, -10);
}

TEST_F(TweenBehaviour, TimeScalePerTweenAndZeroDuration) {
    To(x, 1, 1).SetEase(Ease::Linear).SetTimeScale(2);
    // A duration of zero reaches its end and completes in the first tick.
    To(y, 3, 0).OnComplete(Note("instant"));
    Step(0.25f);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_FLOAT_EQ(y, 3);
    EXPECT_EQ(log, Log{"instant"});
}

// On a sequence the delay is a gap inside each loop, 0.5 + 1 + 1 = 2.5 s, so OnStart does not wait
// for it as it does on a plain tween. Each new loop puts both values back to 0 before its gap.
TEST_F(TweenBehaviour, RestartSequenceRewindsItsTweensAndRepeatsItsFrontGap) {
    Sequence s = tweens.NewSequence();
    s.Append(To(x, 1, 1).SetEase(Ease::Linear))
        .Append(To(y, 1, 1).SetEase(Ease::Linear))
        .SetDelay(0.5f)
        .SetLoops(2)
        .OnStart(Note("start"));
    Step(0.25f);
    EXPECT_EQ(log, Log{"start"});  // before the gap
    EXPECT_FLOAT_EQ(x, 0);
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 0.25f);
    Step(2.0f);  // t = 2.75: 0.25 s into the second loop's gap
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_FLOAT_EQ(y, 0);
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 0.25f);
    EXPECT_EQ(s.duration(), 2.5f);
}

TEST_F(TweenBehaviour, YoyoSequenceRunsBackwardsAndFiresItsCallbacksBothWays) {
    int calls = 0;
    tweens.NewSequence()
        .Append(To(x, 1, 1).SetEase(Ease::Linear))
        .InsertCallback(0.5f, [&] { ++calls; })
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete(Note("complete"));
    Step(0.75f);
    EXPECT_EQ(calls, 1);
    // At 1.5 s the sequence is back at position 0.5, exactly on the callback, and that already
    // counts as passing it.
    Step(0.75f);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_EQ(calls, 2);
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_EQ(log, Log{"complete"});
}

TEST_F(TweenBehaviour, EndlessNestedTweenKeepsItsSequenceRunning) {
    Transform& t = scene.CreateObject("moved").transform();
    Sequence s = tweens.NewSequence();
    s.Append(Tweens::Move(t, {1, 0, 0}, 1).SetEase(Ease::Linear).SetLoops(-1));
    // 5.5 s in all, half way through the sixth loop.
    for (int i = 0; i < 11; ++i)
        Step(0.5f);
    EXPECT_FLOAT_EQ(t.position().x, 0.5f);
    EXPECT_TRUE(s.isActive());
}

TEST_F(TweenBehaviour, NestedSpeedBasedTweenReadsItsSpeedAsSeconds) {
    Transform& t = scene.CreateObject("moved").transform();
    Sequence s = tweens.NewSequence();
    // Read as a speed, 2 would need 5 s for the 10 units and show x at 2 after one second; read as
    // seconds it shows 5.
    s.Append(Tweens::Move(t, {10, 0, 0}, 2).SetSpeedBased().SetEase(Ease::Linear));
    EXPECT_FLOAT_EQ(s.duration(), 2);
    Step(1);
    EXPECT_FLOAT_EQ(t.position().x, 5);
}

TEST_F(TweenBehaviour, RotationModes) {
    Transform& twin = scene.CreateObject("twin").transform();
    twin.SetLocalEulerAngles({170, 0, 0});  // reads back as (10, 180, 180)
    const glm::quat held = twin.localRotation();
    // The target is the rotation already held, though its angles read back differently. Blending
    // from those read-back angles would swing the object on the way, so it is checked in mid-turn.
    Tweens::LocalRotate(twin, glm::vec3(170, 0, 0), 1).SetEase(Ease::Linear);

    Transform& beyond = scene.CreateObject("beyond").transform();
    Tweens::LocalRotate(beyond, glm::vec3(0, 720, 0), 1, RotateMode::Beyond360)
        .SetEase(Ease::Linear);

    Transform& slerped = scene.CreateObject("slerped").transform();
    Tweens::LocalRotate(slerped, glm::vec3(0, 90, 0), 1, RotateMode::Quaternion)
        .SetEase(Ease::OutBack);

    Step(0.375f);
    EXPECT_LT(Maths::Angle(twin.localRotation(), held), 0.01f);
    EXPECT_NEAR(beyond.localEulerAngles().y, 270, 1e-3f);  // 0.375 of two turns
    Step(0.205f);                                          // OutBack's peak, near 0.58
    // The ease peaks at about 1.1, and 1.1 of 90 degrees is 99: the turn goes past its end instead
    // of stopping there.
    EXPECT_LT(Maths::Angle(slerped.localRotation(), Maths::Euler({0, 99, 0})), 0.01f);
}

// A turn to a quaternion swings past its end, or back past its start, as the ease does: an organ
// settling onto its place or a weapon back to rest springs like its scale does.
TEST_F(TweenBehaviour, QuaternionTurnsFollowEasesOutsideZeroToOne) {
    struct Case {
        Ease ease;
        float at;
        float yaw;
    };
    // The turn runs from yaw 90 to 0. OutBack at 0.5 gives about 1.0877, so the yaw is 90 - 97.89
    // = -7.89; InBack gives about -0.0877, so it is 97.89.
    for (const Case c :
         {Case{Ease::OutBack, 0.5f, -90 * 0.0876975f},
          Case{Ease::InBack, 0.5f, 90 + 90 * 0.0876975f}, Case{Ease::OutBack, 1, 0}}) {
        Transform& t = scene.CreateObject("turned").transform();
        t.SetLocalEulerAngles({0, 90, 0});
        Tweens::LocalRotate(t, glm::quat(1, 0, 0, 0), 1).SetEase(c.ease);
        Step(c.at);
        EXPECT_LT(Maths::Angle(t.localRotation(), Maths::Euler({0, c.yaw, 0})), 0.01f)
            << "at " << c.at;
    }
}

// An additive tween adds only its own change, so the 10 written between the steps survives. The
// second tween goes out 2 and comes back, leaving 10 + 1 + 0 = 11.
TEST_F(TweenBehaviour, AdditiveTweensCombineWithEachOtherAndOtherWriters) {
    Transform& t = scene.CreateObject("moved").transform();
    Tweens::LocalMove(t, {1, 0, 0}, 1).SetRelative().SetAdditive();
    Tweens::LocalMove(t, {2, 0, 0}, 0.5f).SetRelative().SetAdditive().SetLoops(2, LoopType::Yoyo);
    Step(0.5f);
    t.SetLocalPosition(t.localPosition() + glm::vec3(10, 0, 0));
    Step(0.5f);
    EXPECT_NEAR(t.localPosition().x, 11, 1e-5f);
}

}  // namespace
}  // namespace cf
