#include "engine/tween/TweenManager.h"

#include <algorithm>

namespace cf {

namespace {

// A per-tween delta below this is a full no-op: no write, no callbacks, no delay progress.
constexpr float noOpDelta = 1e-6f;
constexpr size_t sequenceItems = 8;
constexpr size_t sequenceCallbacks = 4;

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

int TweenManager::Kill(const void* key, bool complete) {
    if (!key) return 0;
    int count = 0;
    ++depth;
    // Only the tweens that ran when the call began: a tween made by a completing one survives.
    const size_t known = running.size();
    for (size_t i = 0; i < known; ++i) {
        if (!IsRunning(running[i])) continue;
        TweenCore& core = *slots[running[i].slot];
        if (core.target.key != key && core.id != key) continue;
        KillCore(core, complete);
        ++count;
    }
    --depth;
    if (depth == 0) Flush();
    return count;
}

int TweenManager::Complete(const void* key) {
    if (!key) return 0;
    int count = 0;
    ++depth;
    const size_t known = running.size();
    for (size_t i = 0; i < known; ++i) {
        if (!IsRunning(running[i])) continue;
        TweenCore& core = *slots[running[i].slot];
        if ((core.target.key != key && core.id != key) || core.endless()) continue;
        KillCore(core, true);
        ++count;
    }
    --depth;
    if (depth == 0) Flush();
    return count;
}

int TweenManager::Pause(const void* key) {
    if (!key) return 0;
    int count = 0;
    for (const Entry& entry : running) {
        if (!IsRunning(entry)) continue;
        TweenCore& core = *slots[entry.slot];
        if (core.target.key != key && core.id != key) continue;
        core.isPlaying = false;
        ++count;
    }
    return count;
}

int TweenManager::Play(const void* key) {
    if (!key) return 0;
    int count = 0;
    for (const Entry& entry : running) {
        if (!IsRunning(entry)) continue;
        TweenCore& core = *slots[entry.slot];
        if ((core.target.key != key && core.id != key) || core.complete) continue;
        core.isPlaying = true;
        ++count;
    }
    return count;
}

int TweenManager::KillAll(bool complete) {
    int count = 0;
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
    return static_cast<int>(std::count_if(running.begin(), running.end(),
                                          [this](const Entry& e) { return IsRunning(e); }));
}

void TweenManager::BeginFrame() {
    inFrame = true;
}

void TweenManager::AfterTimers() {
    const float scaledDelta = scene.time.deltaTime;
    const float unscaledDelta = scene.time.unscaledDeltaTime;
    ++depth;
    const size_t known = running.size();
    for (size_t i = 0; i < known; ++i) {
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

void TweenManager::OnObjectDestroyed(GameObject&) {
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
    TweenCore* core;
    if (!freeSlots.empty()) {
        core = slots[freeSlots.back()].get();
        freeSlots.pop_back();
    } else {
        slots.push_back(std::make_unique<TweenCore>());
        core = slots.back().get();
        core->slot = static_cast<uint32_t>(slots.size() - 1);
        core->manager = this;
        // Cores are reused for whatever comes next: each has room from the start for what most
        // sequences hold (a shot: an interval, three tweens, two callbacks), so taking a core
        // that was a plain tween for a sequence costs no allocation.
        core->items.reserve(sequenceItems);
        core->callbacks.reserve(sequenceCallbacks);
    }
    core->inUse = true;
    core->isSequence = isSequence;

    Aim(*core, std::move(target));
    running.push_back({core->slot, core->generation});
    return *core;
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
    core.Reset();
    freeSlots.push_back(core.slot);
}

void TweenManager::Aim(TweenCore& core, TweenTarget target) const {
    core.sameSceneTarget = target.object && &target.object->scene() == &scene;
    core.target = std::move(target);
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
