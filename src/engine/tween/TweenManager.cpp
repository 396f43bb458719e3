#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/tween/Tweens.h"

namespace cf {

namespace {

// A per-tween delta below this is a full no-op: no write, no callbacks, no delay progress.
constexpr float noOpDelta = 1e-6f;
constexpr size_t sequenceItems = 16;
constexpr size_t sequenceCallbacks = 8;
// A punch or a shake of the game's: a few vibrations over a fraction of a second.
constexpr int vibrationSegments = 8;
// Each core holds room for a sequence and a punch, about 3 KB.
constexpr size_t coreBatch = 128;

// Every manager ever created, by id; a destroyed one leaves a null so that handles outliving
// their scene resolve to nothing. Slot 0 stays empty: id 0 is the null handle.
std::vector<TweenManager*>& Registry() {
    static std::vector<TweenManager*> managers{nullptr};
    return managers;
}

}  // namespace

TweenManager::TweenManager(Scene& scene) : SceneSystem(scene) {
    registryId = static_cast<uint32_t>(Registry().size());
    Registry().push_back(this);
}

TweenManager::~TweenManager() {
    Registry()[registryId] = nullptr;
}

Tween TweenManager::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                       float duration, TweenTarget target) {
    TweenCore& core = CreateCore(false, std::move(target));
    core.duration = duration;
    core.value.kind = TweenValue::Kind::Float;
    core.value.getFloat = std::move(getter);
    core.value.setFloat = std::move(setter);
    core.value.end.x = end;
    return HandleOf(core);
}

Tween TweenManager::To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                       glm::vec3 end, float duration, TweenTarget target) {
    TweenCore& core = CreateCore(false, std::move(target));
    core.duration = duration;
    core.value.kind = TweenValue::Kind::Vector;
    core.value.getVector = std::move(getter);
    core.value.setVector = std::move(setter);
    core.value.end = end;
    return HandleOf(core);
}

Tween TweenManager::Virtual(float from, float to, float duration,
                            std::function<void(float)> onValue) {
    TweenCore& core = CreateCore(false, {});
    core.duration = duration;
    core.value.kind = TweenValue::Kind::Float;
    core.value.fixedStart = true;
    core.value.start.x = from;
    core.value.end.x = to;
    core.value.setFloat = std::move(onValue);
    return HandleOf(core);
}

Sequence TweenManager::NewSequence() {
    TweenCore& core = CreateCore(true, {});
    core.ease = Ease::Linear;
    return SequenceOf(core);
}

void TweenManager::ScaleLoop(Transform& transform, glm::vec3 end, float duration, Ease ease,
                             LoopType loopType, float delay) {
    // A zero-length loop completes on its first tick, and the tweens of a transform that has some
    // already must keep their order: a tween core of its own keeps both.
    if (duration <= 0.0f || index.Contains(&transform) || loops.Has(&transform) ||
        &transform.gameObject().scene() != &scene) {
        Tweens::Scale(transform, end, duration)
            .SetEase(ease)
            .SetDelay(delay)
            .SetLoops(-1, loopType);
        return;
    }
    loops.Add(transform, end, duration, ease, loopType, delay);
}

template <class F>
int TweenManager::ForKey(const void* key, F&& reach) {
    if (!key) return 0;
    // Only the tweens that ran when the call began: a tween made by a completing one survives.
    const uint64_t bornBefore = nextSerial;
    const size_t begin = CollectKeyed(key);
    const size_t end = keyed.size();
    int count = 0;
    for (size_t i = begin; i < end; ++i) {
        TweenCore& core = *slots[keyed[i]];
        if (!core.inUse || core.killed || core.nested || core.serial >= bornBefore) continue;
        if (core.target.key != key && core.id != key) continue;
        count += reach(core);
    }
    keyed.resize(begin);
    return count;
}

size_t TweenManager::CollectKeyed(const void* key) {
    const size_t begin = keyed.size();
    index.Collect(key, keyed);
    const auto first = keyed.begin() + static_cast<std::ptrdiff_t>(begin);
    std::sort(first, keyed.end(),
              [this](uint32_t a, uint32_t b) { return slots[a]->serial < slots[b]->serial; });
    // A tween whose target and id are both key is listed twice.
    keyed.erase(std::unique(first, keyed.end()), keyed.end());
    return begin;
}

int TweenManager::Kill(const void* key, bool complete) {
    ++depth;
    // Endless, a loop is killed in place even when completing.
    const int count = loops.Kill(key) + ForKey(key, [&](TweenCore& core) {
                          KillCore(core, complete);
                          return 1;
                      });
    --depth;
    if (depth == 0) Flush();
    return count;
}

int TweenManager::Complete(const void* key) {
    ++depth;
    const int count = ForKey(key, [&](TweenCore& core) {
        if (core.endless()) return 0;
        KillCore(core, true);
        return 1;
    });
    --depth;
    if (depth == 0) Flush();
    return count;
}

int TweenManager::Pause(const void* key) {
    return loops.Pause(key) + ForKey(key, [](TweenCore& core) {
               core.isPlaying = false;
               return 1;
           });
}

int TweenManager::Play(const void* key) {
    return loops.Play(key) + ForKey(key, [](TweenCore& core) {
               if (core.complete) return 0;
               core.isPlaying = true;
               return 1;
           });
}

int TweenManager::KillAll(bool complete) {
    int count = loops.KillAll();
    ++depth;
    const size_t known = running.size();
    for (size_t i = 0; i < known; ++i) {
        if (!IsRunning(running[i])) continue;
        KillCore(*slots[running[i].slot], complete);
        ++count;
    }
    --depth;
    if (depth == 0) Flush();
    return count;
}

int TweenManager::activeCount() const {
    return loops.count() +
           static_cast<int>(std::count_if(running.begin(), running.end(),
                                          [this](const Entry& e) { return IsRunning(e); }));
}

void TweenManager::BeginFrame() {
    inFrame = true;
}

void TweenManager::AfterTimers() {
    const float scaledDelta = scene.time.deltaTime;
    const float unscaledDelta = scene.time.unscaledDeltaTime;
    // The loops are older than any tween on their transforms, so they go first.
    if (scaledDelta >= noOpDelta) loops.Tick(scaledDelta);
    ++depth;
    const size_t known = running.size();
    // Tweens and their targets lie all over the heap, and a tick does little with each: without
    // asking for them a few tweens ahead, a crowd's breathing spends its time waiting on memory.
    // The core first, then, once it has arrived, the target's transform and its flags.
    constexpr size_t ahead = 8;
    for (size_t i = 0; i < known; ++i) {
        if (i + 2 * ahead < known) __builtin_prefetch(slots[running[i + 2 * ahead].slot].get());
        if (i + ahead < known) {
            const TweenCore& next = *slots[running[i + ahead].slot];
            if (next.sameSceneTarget) {
                const char* object = reinterpret_cast<const char*>(next.target.object);
                __builtin_prefetch(object);
                __builtin_prefetch(object + 64);
                __builtin_prefetch(object + sizeof(GameObject) - 1);
            }
        }
        if (!IsRunning(running[i])) continue;
        TweenCore& core = *slots[running[i].slot];
        if (core.targetGone()) {
            KillCore(core, false);
            continue;
        }
        if (!core.isPlaying) continue;
        const float delta = (core.unscaled ? unscaledDelta : scaledDelta) * core.timeScale;
        if (delta < noOpDelta) continue;
        core.Tick(delta);
        if (core.complete && !core.killed) KillCore(core, false);
    }
    --depth;
    if (depth == 0) Flush();
    running.erase(std::remove_if(running.begin(), running.end(),
                                 [this](const Entry& e) { return !IsRunning(e); }),
                  running.end());
}

void TweenManager::OnObjectDestroyed(GameObject& object) {
    // A loop calls nothing, so it may go even while the scene takes itself apart.
    loops.Kill(&object.transform());
    // Every object destroyed this frame has lost its life token before the first of these calls,
    // so one sweep serves them all. It runs while their memory is still there, so OnKill
    // callbacks may still touch them. Between frames only the scene's destructor destroys: no tick
    // follows, and callbacks must not reach a scene that is taking itself apart.
    if (!inFrame || sweptThisFrame) return;
    sweptThisFrame = true;
    KillLostTargets();
}

void TweenManager::EndFrame() {
    inFrame = false;
    sweptThisFrame = false;
}

TweenManager* TweenManager::Find(uint32_t id) {
    const auto& managers = Registry();
    return id < managers.size() ? managers[id] : nullptr;
}

TweenCore* TweenManager::Resolve(uint32_t slot, uint32_t generation) const {
    if (slot >= slots.size()) return nullptr;
    TweenCore* core = slots[slot].get();
    return core->inUse && core->generation == generation ? core : nullptr;
}

TweenCore& TweenManager::CreateCore(bool isSequence, TweenTarget target) {
    std::vector<uint32_t>& same = freeSlots[isSequence ? 1 : 0];
    std::vector<uint32_t>& other = freeSlots[isSequence ? 0 : 1];
    // Out of cores: half as many again as there are, so a fight soon has every core it needs
    // and steady play makes none; but never more than a batch at once, so the cores made sit
    // near the most a fight ever had running instead of up to half again above it.
    if (same.empty() && other.empty()) AddCores(std::clamp<size_t>(slots.size() / 2, 1, coreBatch));
    std::vector<uint32_t>& free = same.empty() ? other : same;
    TweenCore* core = slots[free.back()].get();
    free.pop_back();
    core->inUse = true;
    core->isSequence = isSequence;
    core->serial = nextSerial++;

    Aim(*core, std::move(target));
    running.push_back({core->slot, core->generation});
    return *core;
}

void TweenManager::Reserve(size_t running) {
    if (running > slots.size()) AddCores(running - slots.size());
}

void TweenManager::AddCores(size_t count) {
    const size_t first = slots.size();
    slots.reserve(first + count);
    for (std::vector<uint32_t>& free : freeSlots)
        free.reserve(first + count);
    for (size_t n = 0; n < count; ++n) {
        auto core = std::make_unique<TweenCore>();
        core->slot = static_cast<uint32_t>(first + n);
        core->manager = this;
        // Cores are reused for whatever comes next: each has room from the start for what most
        // sequences hold (a sword's sting: six callbacks among its tweens) and for a punch's
        // waypoints, so taking a core that was a plain tween for a sequence or a punch costs no
        // allocation.
        core->items.reserve(sequenceItems);
        core->callbacks.reserve(sequenceCallbacks);
        core->value.vibration.Reserve(vibrationSegments);
        slots.push_back(std::move(core));
    }
    index.Reserve(static_cast<uint32_t>(slots.size()));
    // A kill by key lists the key's tweens, at most every core: a burst of pickups that kills more
    // of the money label's tweens at once than ever before then allocates nothing.
    keyed.reserve(slots.size());
    // The first new core is taken first, as when cores were made one at a time.
    for (size_t n = count; n-- > 0;)
        freeSlots[0].push_back(static_cast<uint32_t>(first + n));
}

Tween TweenManager::HandleOf(const TweenCore& core) const {
    return Tween(registryId, core.slot, core.generation);
}

Sequence TweenManager::SequenceOf(const TweenCore& core) const {
    return Sequence(registryId, core.slot, core.generation);
}

bool TweenManager::IsRunning(const Entry& entry) const {
    const TweenCore& core = *slots[entry.slot];
    return core.inUse && core.generation == entry.generation && !core.nested;
}

void TweenManager::KillCore(TweenCore& core, bool complete) {
    if (core.killed || !core.inUse) return;
    ++depth;
    if (complete && !core.endless() && !core.complete && !core.targetLost()) core.CompleteNow();
    if (!core.killed) MarkKilled(core);
    --depth;
    if (depth == 0) Flush();
}

void TweenManager::MarkKilled(TweenCore& core) {
    core.killed = true;
    ++core.generation;
    if (!core.nested) pendingKills.push_back(core.slot);
    for (const TweenCore::Item& item : core.items)
        if (item.tween && !item.tween->killed) MarkKilled(*item.tween);
}

void TweenManager::Flush() {
    ++depth;
    // OnKill callbacks may kill more tweens; they join the end of this list.
    for (size_t i = 0; i < pendingKills.size(); ++i)
        slots[pendingKills[i]]->FireKill();
    for (uint32_t slot : pendingKills)
        Release(*slots[slot]);
    pendingKills.clear();
    --depth;
}

void TweenManager::Release(TweenCore& core) {
    for (const TweenCore::Item& item : core.items)
        if (item.tween) Release(*item.tween);
    index.Remove(core.slot, 0);
    index.Remove(core.slot, 1);
    std::vector<uint32_t>& free = freeSlots[core.isSequence ? 1 : 0];
    core.Reset();
    free.push_back(core.slot);
}

void TweenManager::Aim(TweenCore& core, TweenTarget target) {
    core.sameSceneTarget = target.object && &target.object->scene() == &scene;
    index.Remove(core.slot, 0);
    core.target = std::move(target);
    index.Add(core.slot, 0, core.target.key);
}

void TweenManager::SetId(TweenCore& core, const void* id) {
    index.Remove(core.slot, 1);
    core.id = id;
    index.Add(core.slot, 1, id);
}

void TweenManager::KillLostTargets() {
    ++depth;
    for (size_t i = 0; i < slots.size(); ++i) {
        TweenCore& core = *slots[i];
        if (!core.inUse || core.killed || !core.target.lost()) continue;
        if (core.nested)
            core.lostTarget = true;
        else
            KillCore(core, false);
    }
    --depth;
    if (depth == 0) Flush();
}

}  // namespace cf
