/*
 * Makes tweens of a transform's position, rotation and scale. A factory typically takes a core
 * from the manager of the transform's scene, binds a getter and setter for the property, stores
 * the end value or shape, and returns a handle. No start value is read here: TweenValue::Capture
 * reads it through the getter when the tween starts up, and Write then drives the setter. The kind
 * set on the core must match the callables bound, since Capture and Write choose by kind which
 * ones to call.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>

#include "engine/core/Maths.h"
#include "engine/tween/TweenManager.h"

namespace cf {

Tween Tweens::Move(Transform& transform, glm::vec3 end, float duration) {
    TweenCore& core = Create(transform, TweenValue::Kind::Vector, duration);
    WorldPosition(core.value, transform);
    core.value.end = end;
    return Handle(core);
}

// The one end value is copied into all three components, and the axes mask picks the one that
// counts. With Axis::Y, end 5 and start (1, 2, 3), Capture gets (4, 3, 2) and keeps (0, 3, 0).
// Each write reads the position again and replaces y alone, so another tween can move x and z
// meanwhile.
Tween Tweens::Move(Transform& transform, Axis axis, float end, float duration) {
    TweenCore& core = Create(transform, TweenValue::Kind::Vector, duration);
    WorldPosition(core.value, transform);
    core.value.axes = static_cast<uint8_t>(axis);
    core.value.end = glm::vec3(end);
    return Handle(core);
}

// End and start are both in the parent's space, so a moving parent carries the transform along
// while the tween runs.
Tween Tweens::LocalMove(Transform& transform, glm::vec3 end, float duration) {
    TweenCore& core = Create(transform, TweenValue::Kind::Vector, duration);
    LocalPosition(core.value, transform);
    core.value.end = end;
    return Handle(core);
}

Tween Tweens::LocalMove(Transform& transform, Axis axis, float end, float duration) {
    TweenCore& core = Create(transform, TweenValue::Kind::Vector, duration);
    LocalPosition(core.value, transform);
    core.value.axes = static_cast<uint8_t>(axis);
    core.value.end = glm::vec3(end);
    return Handle(core);
}

Tween Tweens::Scale(Transform& transform, glm::vec3 end, float duration) {
    TweenCore& core = Create(transform, TweenValue::Kind::Vector, duration);
    LocalScale(core.value, transform);
    core.value.end = end;
    return Handle(core);
}

Tween Tweens::Scale(Transform& transform, float end, float duration) {
    return Scale(transform, glm::vec3(end), duration);
}

// Skips Create, because the manager decides whether the loop joins the shared ones or needs a core
// of its own.
void Tweens::ScaleLoop(Transform& transform, glm::vec3 end, float duration, Ease ease,
                       LoopType loopType, float delay) {
    TweenManager::Of(transform.gameObject().scene())
        .ScaleLoop(transform, end, duration, ease, loopType, delay);
}

Tween Tweens::Rotate(Transform& transform, glm::vec3 end, float duration, RotateMode mode) {
    TweenCore& core = Create(transform, TweenValue::Kind::Euler, duration);
    WorldRotation(core.value, transform);
    return Rotation(core, end, mode);
}

// Takes an orientation rather than angles, so the turn follows the shortest arc and never exceeds
// half a circle unless the ease overshoots.
Tween Tweens::Rotate(Transform& transform, glm::quat end, float duration) {
    TweenCore& core = Create(transform, TweenValue::Kind::Quaternion, duration);
    WorldRotation(core.value, transform);
    core.value.endRotation = end;
    return Handle(core);
}

Tween Tweens::LocalRotate(Transform& transform, glm::vec3 end, float duration, RotateMode mode) {
    TweenCore& core = Create(transform, TweenValue::Kind::Euler, duration);
    LocalRotation(core.value, transform);
    return Rotation(core, end, mode);
}

Tween Tweens::LocalRotate(Transform& transform, glm::quat end, float duration) {
    TweenCore& core = Create(transform, TweenValue::Kind::Quaternion, duration);
    LocalRotation(core.value, transform);
    core.value.endRotation = end;
    return Handle(core);
}

// The position getter is bound beside the rotation because CaptureEuler takes the direction from
// it at start-up. That direction is fixed from then on: moving the transform later does not re-aim
// the turn. A point on top of the transform gives no direction, and the end becomes the start
// rotation.
Tween Tweens::LookAt(Transform& transform, glm::vec3 point, float duration) {
    TweenCore& core = Create(transform, TweenValue::Kind::Euler, duration);
    WorldRotation(core.value, transform);
    WorldPosition(core.value, transform);
    core.value.lookAt = true;
    core.value.lookPoint = point;
    return Handle(core);
}

// The duration goes both to the core and to the vibration, whose offsets are looked up at x *
// duration. The last write, at x = 1, puts the start position back exactly.
Tween Tweens::PunchPosition(Transform& transform, glm::vec3 punch, float duration, int vibrato,
                            float elasticity) {
    TweenCore& core = Create(transform, TweenValue::Kind::Vibration, duration);
    LocalPosition(core.value, transform);
    return Punch(core, punch, duration, vibrato, elasticity);
}

Tween Tweens::PunchRotation(Transform& transform, glm::vec3 punch, float duration, int vibrato,
                            float elasticity) {
    TweenCore& core = Create(transform, TweenValue::Kind::Vibration, duration);
    LocalRotation(core.value, transform);
    // Sends Capture and Write to the rotation callables; without it they would call the vector
    // ones, which are not bound here.
    core.value.writesEuler = true;
    return Punch(core, punch, duration, vibrato, elasticity);
}

Tween Tweens::PunchScale(Transform& transform, glm::vec3 punch, float duration, int vibrato,
                         float elasticity) {
    TweenCore& core = Create(transform, TweenValue::Kind::Vibration, duration);
    LocalScale(core.value, transform);
    return Punch(core, punch, duration, vibrato, elasticity);
}

Tween Tweens::ShakePosition(Transform& transform, float duration, float strength, int vibrato,
                            float randomness, bool fadeOut) {
    TweenCore& core = Create(transform, TweenValue::Kind::Vibration, duration);
    LocalPosition(core.value, transform);
    return Shake(core, transform, glm::vec3(strength), false, duration, vibrato, randomness,
                 fadeOut);
}

Tween Tweens::ShakePosition(Transform& transform, float duration, glm::vec3 strength, int vibrato,
                            float randomness, bool fadeOut) {
    TweenCore& core = Create(transform, TweenValue::Kind::Vibration, duration);
    LocalPosition(core.value, transform);
    return Shake(core, transform, strength, true, duration, vibrato, randomness, fadeOut);
}

Tween Tweens::ShakeRotation(Transform& transform, float duration, float strength, int vibrato,
                            float randomness, bool fadeOut) {
    TweenCore& core = Create(transform, TweenValue::Kind::Vibration, duration);
    LocalRotation(core.value, transform);
    core.value.writesEuler = true;
    return Shake(core, transform, glm::vec3(strength), false, duration, vibrato, randomness,
                 fadeOut);
}

Tween Tweens::ShakeRotation(Transform& transform, float duration, glm::vec3 strength, int vibrato,
                            float randomness, bool fadeOut) {
    TweenCore& core = Create(transform, TweenValue::Kind::Vibration, duration);
    LocalRotation(core.value, transform);
    core.value.writesEuler = true;
    return Shake(core, transform, strength, true, duration, vibrato, randomness, fadeOut);
}

Sequence Tweens::Jump(Transform& transform, glm::vec3 end, float height, int jumps,
                      float duration) {
    TweenCore& hop = Create(transform, TweenValue::Kind::Jump, duration);
    WorldPosition(hop.value, transform);
    hop.value.end = end;
    hop.value.jumpHeight = height;
    // With no hops JumpAt would give a flat slide, so there is at least one arc. For 2 jumps of
    // height 3, halfway through the time OutQuad gives u = 0.75, so v = 0.5 and the arc is 4 * 3 *
    // 0.25 = 3, the top of the second hop.
    hop.value.jumpCount = std::max(jumps, 1);
    // The sequence's ease carries the progress; the hop itself runs evenly within it.
    hop.ease = Ease::Linear;
    hop.inheritsRelative = true;
    // The reference to hop stays valid while this takes another core, since the manager keeps
    // cores at stable addresses.
    Sequence jump = TweenManager::Of(transform.gameObject().scene()).NewSequence();
    // Operations by target reach top-level tweens only, so the sequence itself must carry the
    // transform for Kill or Pause to find the jump.
    jump.Append(Handle(hop)).SetEase(Ease::OutQuad).SetTarget(transform);
    return jump;
}

Tween Tweens::Path(Transform& transform, std::vector<glm::vec3> waypoints, float duration,
                   int resolution) {
    TweenCore& core = Create(transform, TweenValue::Kind::Path, duration);
    WorldPosition(core.value, transform);
    return Along(core, std::move(waypoints), resolution);
}

Tween Tweens::LocalPath(Transform& transform, std::vector<glm::vec3> waypoints, float duration,
                        int resolution) {
    TweenCore& core = Create(transform, TweenValue::Kind::Path, duration);
    LocalPosition(core.value, transform);
    return Along(core, std::move(waypoints), resolution);
}

// The target makes the transform's address the key for operations and watches its game object.
// Callers bind the callables and the end before giving out the handle.
TweenCore& Tweens::Create(Transform& transform, TweenValue::Kind kind, float duration) {
    TweenCore& core =
        TweenManager::Of(transform.gameObject().scene()).CreateCore(false, TweenTarget(transform));
    core.duration = duration;
    core.value.kind = kind;
    return core;
}

// The lambdas hold a plain pointer that keeps nothing alive. They rely on the target set in
// Create, through which the manager drops an object's tweens before its memory goes.
void Tweens::WorldPosition(TweenValue& value, Transform& transform) {
    Transform* t = &transform;
    value.getVector = [t] { return t->position(); };
    value.setVector = [t](glm::vec3 v) { t->SetPosition(v); };
}

void Tweens::LocalPosition(TweenValue& value, Transform& transform) {
    Transform* t = &transform;
    value.getVector = [t] { return t->localPosition(); };
    value.setVector = [t](glm::vec3 v) { t->SetLocalPosition(v); };
}

void Tweens::LocalScale(TweenValue& value, Transform& transform) {
    Transform* t = &transform;
    value.getVector = [t] { return t->localScale(); };
    value.setVector = [t](glm::vec3 v) { t->SetLocalScale(v); };
}

void Tweens::WorldRotation(TweenValue& value, Transform& transform) {
    Transform* t = &transform;
    value.getRotation = [t] { return t->rotation(); };
    value.setRotation = [t](glm::quat q) { t->SetRotation(q); };
}

void Tweens::LocalRotation(TweenValue& value, Transform& transform) {
    Transform* t = &transform;
    value.getRotation = [t] { return t->localRotation(); };
    value.setRotation = [t](glm::quat q) { t->SetLocalRotation(q); };
}

Tween Tweens::Handle(const TweenCore& core) {
    return core.manager->HandleOf(core);
}

Tween Tweens::Punch(TweenCore& core, glm::vec3 punch, float duration, int vibrato,
                    float elasticity) {
    core.value.vibration.Punch(punch, duration, vibrato, elasticity);
    return Handle(core);
}

// The transform is needed only to reach its scene's random source.
Tween Tweens::Shake(TweenCore& core, Transform& transform, glm::vec3 strength, bool perAxis,
                    float duration, int vibrato, float randomness, bool fadeOut) {
    core.value.vibration.Shake(strength, perAxis, duration, vibrato, randomness, fadeOut,
                               transform.gameObject().scene().random);
    return Handle(core);
}

// Settles the kind that the caller set provisionally to Euler. From y = 10 to y = 350, Fast turns
// by -20 degrees and Beyond360 by +340.
Tween Tweens::Rotation(TweenCore& core, glm::vec3 end, RotateMode mode) {
    if (mode == RotateMode::Quaternion) {
        // Capture and Write look at the kind, not at rotateMode, so the kind has to change here.
        // Whole turns are lost in the conversion: an end of 720 degrees is the same orientation as
        // 0.
        core.value.kind = TweenValue::Kind::Quaternion;
        core.value.endRotation = Maths::Euler(end);
    } else {
        core.value.rotateMode = mode;
        core.value.end = end;
    }
    return Handle(core);
}

// The curve is not built yet, because it begins at the start position, which Capture reads later.
Tween Tweens::Along(TweenCore& core, std::vector<glm::vec3> waypoints, int resolution) {
    core.value.waypoints = std::move(waypoints);
    core.value.pathResolution = resolution;
    return Handle(core);
}

}  // namespace cf
