#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenCallback.h"
#include "engine/tween/TweenTarget.h"
#include "engine/tween/TweenValue.h"

namespace cf {

class TweenManager;

// Restart: every cycle runs from the start value again. Yoyo: odd cycles run the same curve
// backwards.
enum class LoopType : uint8_t { Restart, Yoyo };

// The callbacks every tween and sequence offers, in the order one tick fires them.
enum class TweenEvent : uint8_t { Start, Update, StepComplete, Complete, Kill, Count };

// The state of one tween or sequence: its settings, its clock and, for a sequence, its timeline.
// Engine-internal: game code holds Tween and Sequence handles, which find this through the
// manager's pool and read as dead once it is killed. Slots are reused, so a pointer to a core is
// only valid until its tween's kill is flushed.
class TweenCore {
public:
    // Which callbacks a move fires: all of them, only nested OnCompletes (a completing jump to the
    // end), or none (a silent rewind).
    enum class Calls : uint8_t { All, CompletionsOnly, None };

    struct Item {
        float start = 0;
        float end = 0;               // start + the tween's span; start for a callback
        TweenCore* tween = nullptr;  // null for a callback
        uint32_t callback = 0;       // index into callbacks
    };

    // One top-level tick of delta seconds (already scaled, at least the no-op threshold).
    void Tick(float delta);
    // Jumps to the end of the last loop; the caller has checked the loops are finite.
    void CompleteNow();
    // OnKill of this tween, then of its nested tweens; a nested tween whose target was destroyed
    // was dropped and hears nothing.
    void FireKill();
    void Listen(TweenEvent event, TweenCallback callback);
    // Called when the slot is handed out again.
    void Reset();

    bool endless() const { return loops < 0; }
    // One cycle: the tween's duration, or the sequence's timeline with its front gap.
    float cycleDuration() const { return isSequence ? gap + layoutEnd : duration; }
    // All loops, as a sequence lays the tween out.
    float span() const { return cycleDuration() * static_cast<float>(loops); }
    bool hasOwnCallbacks() const { return listened != 0; }
    bool targetLost() const { return lostTarget || target.lost(); }
    // The per-tick test: the object's own flag where that is safe, else its life token.
    bool targetGone() const {
        return sameSceneTarget ? target.object->isDestroyed() : target.lost();
    }

    // Sequence layout (Append, Join, Insert and the rest follow from these).
    void AddTween(TweenCore& child, float at);
    void AddCallback(TweenCallback callback, float at);
    // Sorts the timeline and shifts it behind the front gap; nothing may be added afterwards.
    void Lock();

    // Read on every tick, so kept together at the front: a tick touches few cache lines.
    uint32_t generation = 1;  // bumped at every kill, so stale handles stop resolving
    uint32_t slot = 0;
    bool inUse = false;
    bool killed = false;
    bool nested = false;
    bool isSequence = false;
    bool isPlaying = true;
    bool started = false;
    bool complete = false;
    bool delayComplete = false;
    bool lostTarget = false;
    bool unscaled = false;
    bool relative = false;
    bool inheritsRelative = false;  // a jump's hop follows its sequence's relative setting
    bool speedBased = false;
    bool locked = false;
    bool sameSceneTarget = false;  // target.object may be read on every tick
    uint8_t listened = 0;          // a bit per TweenEvent that has a callback
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    TweenTarget target;
    int loops = 1;  // -1: endless
    int cycle = 0;  // the cycle being shown; its end while a wrap is pending
    int completedLoops = 0;
    float position = 0;  // within the current cycle
    float duration = 0;  // one cycle; the speed until startup for speed-based tweens
    float delay = 0;
    float elapsedDelay = 0;
    float timeScale = 1;
    TweenValue value;

    TweenManager* manager = nullptr;
    TweenCore* parent = nullptr;
    uint64_t serial = 0;  // creation order, across reuse of the slot
    const void* id = nullptr;
    float gap = 0;        // a sequence's delay: empty time in front of every cycle
    float layoutEnd = 0;  // the sequence's timeline length without the gap
    float joinPoint = 0;  // where Join places the next tween
    std::vector<Item> items;
    std::vector<TweenCallback> callbacks;
    TweenCallback events[static_cast<int>(TweenEvent::Count)];

private:
    // Reads start values (or locks the timeline) and fires OnStart; false when the tween died.
    bool Startup(Calls calls);
    void StartCapture();
    void BeginCycle();
    void WriteValue();
    void FireLoopCallbacks(int steps, bool completedNow, Calls calls);
    // Nested: shows the tween at this time of its span.
    void Goto(float time, Calls calls);
    void GotoSequence(int targetCycle, float targetPosition, Calls calls);
    void Rewind();
    void FastForward();
    void PlaySpan(float from, float to, Calls calls);
    float Playhead(float raw, bool backward) const;
    void VisitItems(float from, float to, bool firstTick, Calls calls);
    void Fire(TweenEvent event) {
        if (listened & (1u << static_cast<int>(event))) Call(events[static_cast<int>(event)]);
    }
    void Call(TweenCallback& callback);
};

}  // namespace cf
