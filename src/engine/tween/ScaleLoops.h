#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenIndex.h"

namespace cf {

class Transform;

// Endless loops of transforms' local scales, such as a crowd's breathing cells, kept side by side
// in one array and ticked in one pass. As tween cores, thousands of them cost a core each,
// scattered over the heap, a look at each target's object and a setter called through a function
// on every tick; here a tick reads one record and writes one scale.
//
// A loop behaves as the endless scale tween of the same end, duration, ease, loop type and delay,
// value for value: its delay runs while it plays, its start is read on its first tick after the
// delay, and its clock advances as a core's does. A loop has no handle and no callbacks; it is
// stopped, paused and played by its transform, and it dies with its transform's object.
// TweenManager owns the loops and ticks them before its cores.
class ScaleLoops {
public:
    void Add(Transform& transform, glm::vec3 end, float duration, Ease ease, LoopType loopType,
             float delay);
    // delta: scaled seconds, at least the manager's no-op threshold.
    void Tick(float delta);

    bool Has(const void* key) const { return Find(key) != none; }
    // Each returns how many loops it reached: 0 or 1, as a transform has at most one.
    int Kill(const void* key);
    int Pause(const void* key);
    int Play(const void* key);
    int KillAll();
    int count() const { return static_cast<int>(loops.size()); }

private:
    static constexpr uint32_t none = TweenIndex::none;

    // One cache line a loop: what a tick reads and writes, the target first.
    struct Loop {
        Transform* transform = nullptr;
        glm::vec3 start{0.0f};
        glm::vec3 change{0.0f};  // the end until the loop starts
        float duration = 0;
        float delay = 0;
        float elapsedDelay = 0;
        float position = 0;  // within the current cycle
        Ease ease = Ease::OutQuad;
        LoopType loopType = LoopType::Restart;
        bool backward = false;  // an odd cycle of a yoyo
        bool delayComplete = false;
        bool started = false;
        bool isPlaying = true;
    };

    uint32_t Find(const void* key) const;
    void Remove(uint32_t place);
    static void Advance(Loop& loop, float delta);

    std::vector<Loop> loops;
    TweenIndex index;  // each transform's place in loops
    mutable std::vector<uint32_t> found;
};

}  // namespace cf
