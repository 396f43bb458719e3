#include "engine/tween/ScaleLoops.h"

#include "engine/core/Transform.h"

namespace cf {

void ScaleLoops::Add(Transform& transform, glm::vec3 end, float duration, Ease ease,
                     LoopType loopType, float delay) {
    Loop loop;
    loop.transform = &transform;
    loop.change = end;
    loop.duration = duration;
    loop.delay = delay;
    loop.ease = ease;
    loop.loopType = loopType;
    const auto place = static_cast<uint32_t>(loops.size());
    loops.push_back(loop);
    index.Add(place, 0, &transform);
}

void ScaleLoops::Tick(float delta) {
    // The targets lie all over the heap: asking for them a few loops ahead hides most of the wait.
    constexpr size_t ahead = 8;
    const size_t known = loops.size();
    for (size_t i = 0; i < known; ++i) {
        if (i + ahead < known) {
            // A transform's scale, counts and stale marks share its first line.
            __builtin_prefetch(loops[i + ahead].transform, 1);
        }
        Loop& loop = loops[i];
        if (!loop.isPlaying) continue;
        float step = delta;
        if (!loop.delayComplete) {
            loop.elapsedDelay += delta;
            if (loop.elapsedDelay <= loop.delay) continue;
            step = loop.elapsedDelay - loop.delay;
            loop.delayComplete = true;
        }
        Transform& t = *loop.transform;
        if (!loop.started) {
            loop.started = true;
            loop.start = t.localScale();
            loop.change -= loop.start;
        }
        Advance(loop, step);
        const float x = loop.position / loop.duration;
        t.SetLocalScale(loop.start +
                        loop.change * EaseValue(loop.ease, loop.backward ? 1.0f - x : x));
    }
}

int ScaleLoops::Kill(const void* key) {
    const uint32_t place = Find(key);
    if (place == none) return 0;
    Remove(place);
    return 1;
}

int ScaleLoops::Pause(const void* key) {
    const uint32_t place = Find(key);
    if (place == none) return 0;
    loops[place].isPlaying = false;
    return 1;
}

int ScaleLoops::Play(const void* key) {
    const uint32_t place = Find(key);
    if (place == none) return 0;
    loops[place].isPlaying = true;
    return 1;
}

int ScaleLoops::KillAll() {
    const int count = this->count();
    while (!loops.empty())
        Remove(static_cast<uint32_t>(loops.size() - 1));
    return count;
}

uint32_t ScaleLoops::Find(const void* key) const {
    found.clear();
    index.Collect(key, found);
    return found.empty() ? none : found.front();
}

// The last loop takes the place of the removed one: the order of loops on different transforms
// changes nothing.
void ScaleLoops::Remove(uint32_t place) {
    const auto last = static_cast<uint32_t>(loops.size() - 1);
    index.Remove(last, 0);
    if (place != last) {
        index.Remove(place, 0);
        loops[place] = loops[last];
        index.Add(place, 0, loops[place].transform);
    }
    loops.pop_back();
}

// The clock of an endless tween core, step for step, so that a loop shows the same values.
void ScaleLoops::Advance(Loop& loop, float delta) {
    const float length = loop.duration;
    float remaining = delta;
    for (;;) {
        if (loop.position >= length) {
            loop.position = 0;
            if (loop.loopType == LoopType::Yoyo) loop.backward = !loop.backward;
        }
        if (remaining >= length - loop.position) {
            remaining -= length - loop.position;
            loop.position = length;
        } else {
            loop.position += remaining;
            remaining = 0;
        }
        if (remaining <= 0.0f) break;
    }
}

}  // namespace cf
