#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenValue.h"

namespace cf {

class Transform;

// Tweens of a transform, made on the tween manager of the transform's scene. Each one targets the
// transform: TweenManager::Kill(&transform) stops it, and it dies with the transform's object.
// Angles are Euler degrees (Z, then X, then Y). Every tween starts from the value the property
// holds on its first tick.
class Tweens {
public:
    static Tween Move(Transform& transform, glm::vec3 end, float duration);
    static Tween Move(Transform& transform, Axis axis, float end, float duration);
    static Tween LocalMove(Transform& transform, glm::vec3 end, float duration);
    static Tween LocalMove(Transform& transform, Axis axis, float end, float duration);
    static Tween Scale(Transform& transform, glm::vec3 end, float duration);
    static Tween Scale(Transform& transform, float end, float duration);
    // Endless, with no handle, for crowds: see TweenManager::ScaleLoop.
    static void ScaleLoop(Transform& transform, glm::vec3 end, float duration, Ease ease,
                          LoopType loopType, float delay = 0);
    static Tween Rotate(Transform& transform, glm::vec3 end, float duration,
                        RotateMode mode = RotateMode::Fast);
    static Tween Rotate(Transform& transform, glm::quat end, float duration);
    static Tween LocalRotate(Transform& transform, glm::vec3 end, float duration,
                             RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Transform& transform, glm::quat end, float duration);
    // Turns the world rotation until +Z faces point, as seen from where the transform starts.
    static Tween LookAt(Transform& transform, glm::vec3 point, float duration);

    // Out to punch and back, vibrato swings a second, each return passing the start by elasticity
    // (0..1) of the swing; ends exactly at the start. Position and scale are local; rotation adds
    // Euler degrees to the local rotation.
    static Tween PunchPosition(Transform& transform, glm::vec3 punch, float duration,
                               int vibrato = 10, float elasticity = 1);
    static Tween PunchRotation(Transform& transform, glm::vec3 punch, float duration,
                               int vibrato = 10, float elasticity = 1);
    static Tween PunchScale(Transform& transform, glm::vec3 punch, float duration, int vibrato = 10,
                            float elasticity = 1);
    // Random jolts of up to strength (units or degrees), randomness in degrees (0: back and forth
    // on one line), drawn now from the scene's random source.
    static Tween ShakePosition(Transform& transform, float duration, float strength,
                               int vibrato = 10, float randomness = 90, bool fadeOut = true);
    static Tween ShakePosition(Transform& transform, float duration, glm::vec3 strength,
                               int vibrato = 10, float randomness = 90, bool fadeOut = true);
    static Tween ShakeRotation(Transform& transform, float duration, float strength,
                               int vibrato = 10, float randomness = 90, bool fadeOut = true);
    static Tween ShakeRotation(Transform& transform, float duration, glm::vec3 strength,
                               int vibrato = 10, float randomness = 90, bool fadeOut = true);

    // jumps hops of height over the straight way to end (world space). The returned sequence's
    // ease is the progress along the way: OutQuad unless set; Linear for an even pace.
    static Sequence Jump(Transform& transform, glm::vec3 end, float height, int jumps,
                         float duration);
    // A Catmull-Rom curve through the waypoints at constant speed; resolution is samples per
    // point of the length table.
    static Tween Path(Transform& transform, std::vector<glm::vec3> waypoints, float duration,
                      int resolution = 10);
    static Tween LocalPath(Transform& transform, std::vector<glm::vec3> waypoints, float duration,
                           int resolution = 10);

private:
    static TweenCore& Create(Transform& transform, TweenValue::Kind kind, float duration);
    static void WorldPosition(TweenValue& value, Transform& transform);
    static void LocalPosition(TweenValue& value, Transform& transform);
    static void LocalScale(TweenValue& value, Transform& transform);
    static void WorldRotation(TweenValue& value, Transform& transform);
    static void LocalRotation(TweenValue& value, Transform& transform);
    static Tween Handle(const TweenCore& core);
    static Tween Punch(TweenCore& core, glm::vec3 punch, float duration, int vibrato,
                       float elasticity);
    static Tween Shake(TweenCore& core, Transform& transform, glm::vec3 strength, bool perAxis,
                       float duration, int vibrato, float randomness, bool fadeOut);
    static Tween Rotation(TweenCore& core, glm::vec3 end, RotateMode mode);
    static Tween Along(TweenCore& core, std::vector<glm::vec3> waypoints, int resolution);
};

}  // namespace cf
