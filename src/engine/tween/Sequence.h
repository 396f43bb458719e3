#pragma once

#include "engine/tween/Tween.h"

namespace cf {

// A handle to a timeline of tweens and callbacks, built in the frame it is created: its contents
// lock on its first tick. A tween added to it stops running on its own; its delay becomes an
// offset in front of it, and its own clock settings give way to the sequence's.
class Sequence : public Tween {
public:
    Sequence() = default;

    // After everything so far.
    Sequence& Append(Tween tween);
    // At the start of the item placed last.
    Sequence& Join(Tween tween);
    Sequence& Insert(float at, Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(TweenCallback callback);
    Sequence& InsertCallback(float at, TweenCallback callback);

    Sequence& SetEase(Ease ease);
    Sequence& SetDelay(float seconds);
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart);
    Sequence& SetRelative(bool relative = true);
    Sequence& SetUnscaled(bool unscaled = true);
    Sequence& SetTimeScale(float scale);
    Sequence& SetId(const void* id);
    Sequence& SetTarget(TweenTarget target);
    Sequence& OnStart(TweenCallback callback);
    Sequence& OnUpdate(TweenCallback callback);
    Sequence& OnStepComplete(TweenCallback callback);
    Sequence& OnComplete(TweenCallback callback);
    Sequence& OnKill(TweenCallback callback);

private:
    friend class TweenManager;

    Sequence(uint32_t manager, uint32_t slot, uint32_t generation)
        : Tween(manager, slot, generation) {}
    // The sequence while it still takes new items.
    TweenCore* open() const;
    TweenCore* addable(const Tween& tween) const;
};

}  // namespace cf
