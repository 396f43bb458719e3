/*
 * Builds a sequence's timeline by checking the handle and the tween, then passing the item to the
 * sequence's core with a start time. Two marks on the core steer placement: layoutEnd for appended
 * items and joinPoint for joined ones. The setters forward to Tween and differ only in returning
 * Sequence&.
 */
#include "engine/tween/Sequence.h"

#include <iostream>

#include "engine/tween/TweenManager.h"

namespace cf {

// A dead handle gives null silently; a core that is locked, nested or not a sequence gives null
// with the warning.
TweenCore* Sequence::open() const {
    TweenCore* found = core();
    if (found && found->isSequence && !found->locked && !found->nested) return found;
    if (found) std::cerr << "warning: a sequence that has started takes no more items\n";
    return nullptr;
}

// Call only after open() has returned a core, since self is dereferenced without a test. The order
// of checks matters too: child must be known to exist before its fields are read.
TweenCore* Sequence::addable(const Tween& tween) const {
    TweenCore* child = tween.core();
    const TweenCore* self = core();
    const char* refusal = nullptr;
    if (!child)
        refusal = "the tween is no longer running";
    else if (child == self || child->manager != self->manager)
        refusal = "a sequence takes tweens of its own scene only";
    else if (child->nested)
        refusal = "the tween is already in a sequence";
    else if (child->started)
        refusal = "the tween has already started";
    if (!refusal) return child;
    std::cerr << "warning: not added to the sequence: " << refusal << "\n";
    return nullptr;
}

// When either check refuses, the layout stays as it was and the chain can go on.
Sequence& Sequence::Append(Tween tween) {
    if (TweenCore* self = open())
        if (TweenCore* child = addable(tween)) self->AddTween(*child, self->layoutEnd);
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (TweenCore* self = open())
        if (TweenCore* child = addable(tween)) self->AddTween(*child, self->joinPoint);
    return *this;
}

// The time is passed on as given, regardless of layoutEnd and joinPoint.
Sequence& Sequence::Insert(float at, Tween tween) {
    if (TweenCore* self = open())
        if (TweenCore* child = addable(tween)) self->AddTween(*child, at);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    TweenCore* self = open();
    // With layoutEnd at 2, an interval of 0.5 sets joinPoint to 2 and layoutEnd to 2.5: a
    // following Join starts alongside the gap, a following Append after it. Zero or negative
    // seconds move neither mark.
    if (self && seconds > 0.0f) {
        self->joinPoint = self->layoutEnd;
        self->layoutEnd += seconds;
    }
    return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback) {
    if (TweenCore* self = open()) self->AddCallback(std::move(callback), self->layoutEnd);
    return *this;
}

Sequence& Sequence::InsertCallback(float at, TweenCallback callback) {
    if (TweenCore* self = open()) self->AddCallback(std::move(callback), at);
    return *this;
}

// Tween's setters are not virtual and return Tween&, which has no Append or Join; hiding them here
// lets a chain continue with either kind of call.
Sequence& Sequence::SetEase(Ease ease) {
    Tween::SetEase(ease);
    return *this;
}

// For a sequence this ends up in the core's gap, not its delay, and has no effect once the
// sequence is locked or nested.
Sequence& Sequence::SetDelay(float seconds) {
    Tween::SetDelay(seconds);
    return *this;
}

Sequence& Sequence::SetLoops(int loops, LoopType type) {
    Tween::SetLoops(loops, type);
    return *this;
}

Sequence& Sequence::SetRelative(bool relative) {
    Tween::SetRelative(relative);
    return *this;
}

Sequence& Sequence::SetUnscaled(bool unscaled) {
    Tween::SetUnscaled(unscaled);
    return *this;
}

Sequence& Sequence::SetTimeScale(float scale) {
    Tween::SetTimeScale(scale);
    return *this;
}

Sequence& Sequence::SetId(const void* id) {
    Tween::SetId(id);
    return *this;
}

Sequence& Sequence::SetTarget(TweenTarget target) {
    Tween::SetTarget(std::move(target));
    return *this;
}

Sequence& Sequence::OnStart(TweenCallback callback) {
    Tween::OnStart(std::move(callback));
    return *this;
}

Sequence& Sequence::OnUpdate(TweenCallback callback) {
    Tween::OnUpdate(std::move(callback));
    return *this;
}

Sequence& Sequence::OnStepComplete(TweenCallback callback) {
    Tween::OnStepComplete(std::move(callback));
    return *this;
}

Sequence& Sequence::OnComplete(TweenCallback callback) {
    Tween::OnComplete(std::move(callback));
    return *this;
}

// Callbacks are moved through to the base, which registers them on the core or drops them if the
// handle is dead.
Sequence& Sequence::OnKill(TweenCallback callback) {
    Tween::OnKill(std::move(callback));
    return *this;
}

}  // namespace cf
