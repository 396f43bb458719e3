/*
 * Implements the tween handle, which owns nothing: each call looks its core up again through the
 * manager and does nothing when none is found. Settings that a nested tween may still change go
 * through core(), while those that belong to the enclosing sequence, such as clock, loops and
 * killing, go through topLevel(). Setters return the handle even when they had no effect, so
 * chains never break.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenManager.h"

namespace cf {

// Two steps, either of which can fail: the manager is found by id, then the slot is resolved with
// its generation, so a handle holds no pointer that could dangle. Use the result at once rather
// than storing it.
TweenCore* Tween::core() const {
    TweenManager* manager = TweenManager::Find(managerId);
    return manager ? manager->Resolve(slot, generation) : nullptr;
}

TweenCore* Tween::topLevel() const {
    TweenCore* found = core();
    return found && !found->nested ? found : nullptr;
}

bool Tween::isActive() const {
    return core() != nullptr;
}

// Both flags count, as a core can be complete while isPlaying is still set.
bool Tween::isPlaying() const {
    const TweenCore* found = core();
    return found && found->isPlaying && !found->complete;
}

float Tween::duration() const {
    const TweenCore* found = core();
    return found ? found->cycleDuration() : 0.0f;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenCore* found = core()) found->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Both shape the layout of an enclosing sequence, so they are fixed once the tween is in one.
    TweenCore* found = topLevel();
    if (!found) return *this;
    // A plain tween keeps its wait in delay; a sequence keeps it in gap, which can change only
    // until its contents lock.
    if (!found->isSequence)
        found->delay = seconds;
    else if (!found->locked)
        found->gap = seconds;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenCore* found = topLevel()) {
        // Any negative count becomes -1 and zero becomes one: -5 gives -1, 0 gives 1, 3 stays 3.
        found->loops = loops < 0 ? -1 : std::max(loops, 1);
        found->loopType = type;
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (TweenCore* found = core()) found->relative = relative;
    return *this;
}

Tween& Tween::SetAdditive(bool additive) {
    TweenCore* found = core();
    if (!found) return *this;
    TweenValue& value = found->value;
    // Adding to the held value means reading it first, so a float needs a getter. For other kinds
    // the call leaves the flag as it was.
    const bool readable = (value.kind == TweenValue::Kind::Float && value.getFloat) ||
                          value.kind == TweenValue::Kind::Vector;
    if (readable) value.additive = additive;
    return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
    if (TweenCore* found = core(); found && !found->isSequence) found->speedBased = speedBased;
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (TweenCore* found = topLevel()) found->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetTimeScale(float scale) {
    if (TweenCore* found = topLevel()) found->timeScale = scale;
    return *this;
}

Tween& Tween::SetId(const void* id) {
    // Id and target go through the manager instead of being written to the core here; keep it that
    // way for operations by key.
    if (TweenCore* found = core()) found->manager->SetId(*found, id);
    return *this;
}

Tween& Tween::SetTarget(TweenTarget target) {
    if (TweenCore* found = core()) found->manager->Aim(*found, std::move(target));
    return *this;
}

Tween& Tween::OnStart(TweenCallback callback) {
    if (TweenCore* found = core()) found->Listen(TweenEvent::Start, std::move(callback));
    return *this;
}

Tween& Tween::OnUpdate(TweenCallback callback) {
    if (TweenCore* found = core()) found->Listen(TweenEvent::Update, std::move(callback));
    return *this;
}

Tween& Tween::OnStepComplete(TweenCallback callback) {
    if (TweenCore* found = core()) found->Listen(TweenEvent::StepComplete, std::move(callback));
    return *this;
}

Tween& Tween::OnComplete(TweenCallback callback) {
    if (TweenCore* found = core()) found->Listen(TweenEvent::Complete, std::move(callback));
    return *this;
}

Tween& Tween::OnKill(TweenCallback callback) {
    if (TweenCore* found = core()) found->Listen(TweenEvent::Kill, std::move(callback));
    return *this;
}

void Tween::Kill(bool complete) {
    if (TweenCore* found = topLevel()) found->manager->KillCore(*found, complete);
}

// An endless tween is left running, unlike with Kill(true), which hands it to the manager all the
// same.
void Tween::Complete() {
    if (TweenCore* found = topLevel(); found && !found->endless())
        found->manager->KillCore(*found, true);
}

// Only the flag changes: the core stays alive and keeps its position until Play sets the flag
// again.
void Tween::Pause() {
    if (TweenCore* found = topLevel()) found->isPlaying = false;
}

void Tween::Play() {
    // A completed core is not set playing again.
    if (TweenCore* found = topLevel(); found && !found->complete) found->isPlaying = true;
}

}  // namespace cf
