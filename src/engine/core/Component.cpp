/*
 * Forwards a component's requests to its owner and the owner's scene, which holds the clock, the
 * random source and the timers. The owner must be set first, as nothing here checks it for null.
 */
#include "engine/core/Component.h"

#include "engine/core/Scene.h"

namespace cf {

Transform& Component::transform() const {
    return owner->transform();
}
Scene& Component::scene() const {
    return owner->scene();
}
Time& Component::time() const {
    return owner->scene().time;
}
Random& Component::random() const {
    return owner->scene().random;
}
std::weak_ptr<const int> Component::life() const {
    return owner->life();
}

void Component::SetEnabled(bool value) {
    // Setting the same value again stops here, so the scene refreshes the component only on a real
    // change.
    if (isEnabled == value) return;
    isEnabled = value;
    owner->scene().RefreshComponent(*this);
}

void Component::CancelInvoke() {
    owner->scene().timers.CancelAll(*this);
}

void Component::Schedule(const MemberKey& key, void (*call)(Component&, const MemberKey&),
                         float delay, float rate) {
    Scene& scene = owner->scene();
    // The timer gets an absolute due time: at 12 s, a delay of 0.5 gives 12.5.
    scene.timers.Schedule(*this, key, call, scene.time.time + delay, rate);
}

void Component::Cancel(const MemberKey& key) {
    owner->scene().timers.Cancel(key);
}

bool Component::Invoking(const MemberKey& key) const {
    return owner->scene().timers.IsScheduled(key);
}

}  // namespace cf
