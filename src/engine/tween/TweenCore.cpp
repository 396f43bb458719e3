/*
 * Moves one tween or sequence through its time and writes the values that result. Tick turns a
 * top-level delta into position and cycle; a plain tween then writes its value once, while a
 * sequence passes each stretch through PlaySpan, Playhead and VisitItems, which place the children
 * with Goto, and a child sequence repeats the same path. Startup runs once, before the first
 * movement, and locks a sequence's timeline, so the layout must be finished by then. User
 * callbacks may kill the core midway, so killed is tested after each stretch played.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/tween/TweenManager.h"

namespace cf {

void TweenCore::Tick(float delta) {
    // What is left of the delta once the delay has run out moves the tween at once: with a delay
    // of 0.5, 0.4 elapsed and a delta of 0.2, it starts 0.1 in.
    if (!isSequence && !delayComplete) {
        elapsedDelay += delta;
        if (elapsedDelay <= delay) return;
        delta = elapsedDelay - delay;
        delayComplete = true;
    }
    if (!started && !Startup(Calls::All)) return;

    const float length = cycleDuration();
    int steps = 0;
    if (length <= 0.0f) {
        // Nothing to spread over time: one pass to the end, complete even when looping forever.
        if (isSequence) PlaySpan(0, 0, Calls::All);
        if (killed) return;
        completedLoops = std::max(loops, 1);
        steps = 1;
        complete = true;
    } else {
        float remaining = delta;
        for (;;) {
            // The wrap waits until there is more time to spend, so a tick that lands exactly on a
            // cycle's end shows that end. With length 1 at 0.9, a delta of 0.3 finishes the cycle,
            // wraps here and stops at 0.2.
            if (position >= length) BeginCycle();
            const float from = position;
            if (remaining >= length - position) {
                remaining -= length - position;
                position = length;
            } else {
                position += remaining;
                remaining = 0;
            }
            // A sequence plays every piece, since items in each cycle crossed must be visited; a
            // plain tween needs just the final position, written after the loop.
            if (isSequence) {
                PlaySpan(from, position, Calls::All);
                if (killed) return;
            }
            if (position >= length) {
                ++completedLoops;
                ++steps;
                if (!endless() && completedLoops >= loops) {
                    complete = true;
                    break;
                }
            }
            if (remaining <= 0.0f) break;
        }
    }
    if (!isSequence) WriteValue();
    FireLoopCallbacks(steps, complete, Calls::All);
}

void TweenCore::CompleteNow() {
    if (!started && !Startup(Calls::None)) return;
    if (isSequence) {
        const float length = cycleDuration();
        if (length <= 0.0f) {
            if (!complete) PlaySpan(0, 0, Calls::CompletionsOnly);
        } else {
            GotoSequence(loops - 1, length, Calls::CompletionsOnly);
        }
        if (killed) return;
    } else {
        // The last cycle decides the resting value: a yoyo of 2 loops ends in cycle 1, which runs
        // backwards, so it finishes on its start value.
        cycle = std::max(loops - 1, 0);
        position = duration;
        if (!targetLost()) WriteValue();
    }
    completedLoops = loops;
    const bool completedNow = !complete;
    complete = true;
    if (completedNow) Fire(TweenEvent::Complete);
}

void TweenCore::FireKill() {
    if (!(nested && lostTarget)) Fire(TweenEvent::Kill);
    for (const Item& item : items)
        if (item.tween) item.tween->FireKill();
}

// Leaves generation alone, so handles from the slot's earlier use stay dead. Clearing the vectors
// keeps the room the manager reserved in them.
void TweenCore::Reset() {
    inUse = killed = nested = isSequence = started = complete = delayComplete = false;
    lostTarget = unscaled = relative = inheritsRelative = speedBased = locked = false;
    sameSceneTarget = false;
    isPlaying = true;
    loopType = LoopType::Restart;
    ease = Ease::OutQuad;
    loops = 1;
    cycle = completedLoops = 0;
    position = duration = delay = elapsedDelay = gap = layoutEnd = joinPoint = 0;
    timeScale = 1;
    id = nullptr;
    target = TweenTarget();
    parent = nullptr;
    value.Reset();
    items.clear();
    callbacks.clear();
    listened = 0;
    for (TweenCallback& callback : events)
        callback = nullptr;
}

void TweenCore::AddTween(TweenCore& child, float at) {
    child.nested = true;
    child.parent = this;
    // With loops at -1 the span would be negative and the item would end before it began.
    if (child.endless()) child.loops = INT_MAX;
    if (child.isSequence) child.Lock();
    // Placed at 1 with delay 0.5, duration 2 and 3 loops, a child runs from 1.5 to 7.5.
    const float begin = at + child.delay;
    const float end = begin + child.span();
    items.push_back({begin, end, &child, 0});
    joinPoint = begin;
    layoutEnd = std::max(layoutEnd, end);
}

void TweenCore::AddCallback(TweenCallback callback, float at) {
    callbacks.push_back(std::move(callback));
    items.push_back({at, at, nullptr, static_cast<uint32_t>(callbacks.size() - 1)});
    joinPoint = at;
    layoutEnd = std::max(layoutEnd, at);
}

void TweenCore::Lock() {
    if (locked) return;
    locked = true;
    for (Item& item : items) {
        item.start += gap;
        item.end += gap;
    }
    // Insertion sort: stable (ties keep insertion order), allocation-free, and the timeline is
    // almost always in order already.
    for (size_t i = 1; i < items.size(); ++i) {
        const Item moving = items[i];
        size_t j = i;
        for (; j > 0 && items[j - 1].start > moving.start; --j)
            items[j] = items[j - 1];
        items[j] = moving;
    }
}

bool TweenCore::Startup(Calls calls) {
    started = true;
    if (isSequence) {
        Lock();
        // An empty top-level sequence nobody listens to dies here; a nested one stays, because its
        // parent's items point to it.
        if (items.empty() && !hasOwnCallbacks() && !nested) {
            manager->KillCore(*this, false);
            return false;
        }
    } else {
        StartCapture();
    }
    if (calls == Calls::All) Fire(TweenEvent::Start);
    return !killed;
}

// A speed-based duration holds units per second until now: a distance of 10 at speed 5 becomes 2
// seconds.
void TweenCore::StartCapture() {
    value.Capture(relative || (inheritsRelative && parent && parent->relative));
    // Nested, a speed-based tween's speed was laid out as its duration and stays one.
    if (speedBased && !nested) duration = duration > 0.0f ? value.Distance() / duration : 0.0f;
}

void TweenCore::BeginCycle() {
    ++cycle;
    position = 0;
    if (!isSequence || loopType != LoopType::Restart) return;
    // Last item first, so where several children drive the same value, the earliest one's start is
    // what remains.
    for (size_t i = items.size(); i-- > 0;) {
        TweenCore* child = items[i].tween;
        if (child && child->started && !child->targetLost()) child->Rewind();
    }
}

void TweenCore::WriteValue() {
    const float x = duration > 0.0f ? position / duration : 1.0f;
    // Mirroring comes before easing, so the way back retraces the same curve: a quarter into an
    // odd cycle, x is 0.75.
    const bool backward = loopType == LoopType::Yoyo && (cycle & 1);
    value.Write(backward ? 1.0f - x : x, ease, duration);
}

void TweenCore::FireLoopCallbacks(int steps, bool completedNow, Calls calls) {
    if (calls == Calls::All) {
        Fire(TweenEvent::Update);
        for (int i = 0; i < steps && !killed; ++i)
            Fire(TweenEvent::StepComplete);
    }
    if (completedNow && calls != Calls::None && !killed) Fire(TweenEvent::Complete);
}

void TweenCore::Goto(float time, Calls calls) {
    if (lostTarget) return;
    if (target.lost()) {
        // Dropped from its sequence, which keeps its timing.
        lostTarget = true;
        return;
    }
    if (!started && !Startup(calls)) return;

    const float length = cycleDuration();
    int shownCycle = 0;
    float shownPosition = 0;
    int passed;
    bool done = false;
    if (length <= 0.0f) {
        passed = std::max(loops, 1);
        done = true;
    } else if (time >= span()) {
        passed = loops;
        shownCycle = loops - 1;
        shownPosition = length;
        done = true;
    } else {
        // Dividing as double and capping at loops keeps the cast within int. With length 2 and 3
        // loops, time 5 gives 2 passed and position 1; time 4 gives position 0, which becomes
        // cycle 1 at 2.
        passed = static_cast<int>(
            std::min(std::floor(static_cast<double>(time) / length), static_cast<double>(loops)));
        shownCycle = passed;
        shownPosition = time - static_cast<float>(passed) * length;
        // Landing exactly on a loop boundary shows the end of the loop just finished.
        if (shownPosition <= 0.0f && passed > 0) {
            shownCycle = passed - 1;
            shownPosition = length;
        }
    }

    if (isSequence) {
        if (length <= 0.0f) {
            if (!complete) PlaySpan(0, 0, calls);
        } else {
            GotoSequence(shownCycle, shownPosition, calls);
        }
        if (killed) return;
    } else {
        cycle = shownCycle;
        position = shownPosition;
        WriteValue();
    }
    // Moving back fires no steps but lowers completedLoops and may clear complete, so playing
    // forward again reports them anew.
    const int steps = std::max(0, passed - completedLoops);
    completedLoops = passed;
    const bool completedNow = done && !complete;
    complete = done;
    FireLoopCallbacks(steps, completedNow, calls);
}

void TweenCore::GotoSequence(int targetCycle, float targetPosition, Calls calls) {
    const float length = cycleDuration();
    // Cycles in between are played whole, never skipped, so their items and callbacks get their
    // turn.
    while (cycle < targetCycle) {
        PlaySpan(position, length, calls);
        if (killed) return;
        BeginCycle();
    }
    while (cycle > targetCycle) {
        PlaySpan(position, 0, calls);
        if (killed) return;
        --cycle;
        position = length;
        // Played back to 0, the children stand at their starts, but the previous Restart cycle
        // ended with them at their ends. Yoyo cycles meet in the same state and need no jump.
        if (loopType == LoopType::Restart) FastForward();
    }
    PlaySpan(position, targetPosition, calls);
    position = targetPosition;
}

// Keeps started set, so the next pass neither captures start values again nor repeats OnStart.
void TweenCore::Rewind() {
    if (isSequence) {
        for (size_t i = items.size(); i-- > 0;) {
            TweenCore* child = items[i].tween;
            if (child && child->started && !child->targetLost()) child->Rewind();
        }
    }
    cycle = 0;
    position = 0;
    completedLoops = 0;
    complete = false;
    if (!isSequence) WriteValue();
}

void TweenCore::FastForward() {
    for (const Item& item : items)
        if (item.tween && item.tween->started) item.tween->Goto(item.end - item.start, Calls::None);
}

void TweenCore::PlaySpan(float from, float to, Calls calls) {
    const bool backward = loopType == LoopType::Yoyo && (cycle & 1);
    // A callback at time 0 fails the from < start test, so a forward cycle leaving 0 is flagged.
    VisitItems(Playhead(from, backward), Playhead(to, backward), from <= 0.0f && !backward, calls);
}

float TweenCore::Playhead(float raw, bool backward) const {
    const float length = cycleDuration();
    const float forward = backward ? length - raw : raw;
    if (ease == Ease::Linear || length <= 0.0f) return forward;
    return length * EaseValue(ease, forward / length);
}

void TweenCore::VisitItems(float from, float to, bool firstTick, Calls calls) {
    if (to >= from) {
        for (size_t i = 0; i < items.size(); ++i) {
            const Item& item = items[i];
            if (!item.tween) {
                const bool due =
                    (from < item.start && item.start <= to) || (firstTick && item.start == 0.0f);
                if (due && calls == Calls::All) {
                    Call(callbacks[item.callback]);
                    if (killed) return;
                }
                continue;
            }
            // An item that ended inside the stretch still gets one last Goto, capped at its full
            // length: for an item from 1 to 3, moving 2.5 to 3.5 shows it at 2.
            const bool reached =
                item.start <= to && (item.end > from || (item.start == 0.0f && item.end >= from));
            if (!reached) continue;
            item.tween->Goto(std::min(to - item.start, item.end - item.start), calls);
            if (killed) return;
        }
        return;
    }
    // Running backwards (the odd cycles of a yoyo): the same rules mirrored, last item first.
    for (size_t i = items.size(); i-- > 0;) {
        const Item& item = items[i];
        if (!item.tween) {
            // Includes to but not from: a callback at the timeline's end, fired on the way
            // forward, is not fired again on turning back.
            if (to <= item.start && item.start < from && calls == Calls::All) {
                Call(callbacks[item.callback]);
                if (killed) return;
            }
            continue;
        }
        if (item.start >= from || item.end < to) continue;
        item.tween->Goto(std::clamp(to - item.start, 0.0f, item.end - item.start), calls);
        if (killed) return;
    }
}

void TweenCore::Listen(TweenEvent event, TweenCallback callback) {
    const uint8_t bit = static_cast<uint8_t>(1u << static_cast<int>(event));
    // Must precede the move below, which empties callback.
    listened = callback ? listened | bit : listened & ~bit;
    events[static_cast<int>(event)] = std::move(callback);
}

void TweenCore::Call(TweenCallback& callback) {
    if (!callback) return;
    // Moved out while it runs, so a callback that replaces itself through its handle cannot
    // destroy the function being executed.
    TweenCallback running;
    running.swap(callback);
    running();
    // Put back unless the callback stored a successor. While it runs the slot is empty, so firing
    // it again from inside does nothing.
    if (!callback) callback = std::move(running);
}

}  // namespace cf
