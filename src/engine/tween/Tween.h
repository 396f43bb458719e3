#pragma once

#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenTarget.h"

namespace cf {

class TweenManager;

// A handle to a running tween or sequence: a pool slot and its generation. Safe to keep after the
// tween dies (it completes, is killed, or its target is destroyed): every call on a dead handle
// does nothing and every query reads as not active. Copies refer to the same tween.
//
// Settings are meant to be made in the frame the tween is created; its start value, relative end
// and speed-based duration are taken on its first tick (see the tween README).
class Tween {
public:
    Tween() = default;

    bool isActive() const;
    bool isPlaying() const;
    bool isComplete() const;
    // One loop, in seconds; a sequence's whole timeline including its delay.
    float duration() const;

    Tween& SetEase(Ease ease);
    // A sequence places the delay in front of every loop; a tween waits once.
    Tween& SetDelay(float seconds);
    // loops -1: endless.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The end is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // Adds its change to whatever the property holds each tick instead of writing the absolute
    // value, so several writers combine (float and vector tweens).
    Tween& SetAdditive(bool additive = true);
    // The duration given at creation is a speed, in units (or degrees) per second.
    Tween& SetSpeedBased(bool speedBased = true);
    // Runs on real time, also while the engine's time scale is 0.
    Tween& SetUnscaled(bool unscaled = true);
    Tween& SetTimeScale(float scale);
    // A second key, besides the target, for operations by target.
    Tween& SetId(const void* id);
    Tween& SetTarget(TweenTarget target);

    Tween& OnStart(TweenCallback callback);
    Tween& OnUpdate(TweenCallback callback);
    Tween& OnStepComplete(TweenCallback callback);
    Tween& OnComplete(TweenCallback callback);
    Tween& OnKill(TweenCallback callback);

    // complete: jump to the end first, firing OnComplete (endless loops cannot complete).
    void Kill(bool complete = false);
    void Complete();
    void Pause();
    void Play();

protected:
    friend class TweenManager;
    friend class Sequence;

    Tween(uint32_t manager, uint32_t slot, uint32_t generation)
        : managerId(manager), slot(slot), generation(generation) {}
    TweenCore* core() const;
    // The core if it is a top-level tween: nested ones take orders only from their sequence.
    TweenCore* topLevel() const;

    uint32_t managerId = 0;
    uint32_t slot = 0;
    uint32_t generation = 0;
};

}  // namespace cf
