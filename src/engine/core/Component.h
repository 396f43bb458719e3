#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/MemberKey.h"

namespace cf {

class Collider;
class GameObject;
class Random;
class Scene;
class Time;
class Transform;
struct Collision;

// Behaviour attached to a game object. It receives calls only while it is enabled and its object
// is active in the hierarchy. Ticking is opt-in: a component is put on the Update, FixedUpdate,
// LateUpdate or OnWillRender list only if it overrides that call, so overrides must be public.
class Component {
public:
    virtual ~Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnWillRender() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Lower runs earlier within each per-frame list; ties go by creation order.
    virtual int executionOrder() const { return 0; }

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;
    Scene& scene() const;
    Time& time() const;
    Random& random() const;
    std::weak_ptr<const int> life() const;

    bool enabled() const { return isEnabled; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const { return live && !dead; }

    template <class T>
    T* GetComponent() const;

    // Calls a method of this component after delay seconds of game time, or repeatedly every
    // rate seconds after that. The call is dropped once the object is destroyed.
    template <class C>
    void Invoke(void (C::*method)(), float delay) {
        Schedule(MemberKey::Of(static_cast<const Component*>(this), method), &Call<C>, delay, -1);
    }
    template <class C>
    void InvokeRepeating(void (C::*method)(), float delay, float rate) {
        Schedule(MemberKey::Of(static_cast<const Component*>(this), method), &Call<C>, delay, rate);
    }
    template <class C>
    void CancelInvoke(void (C::*method)()) {
        Cancel(MemberKey::Of(static_cast<const Component*>(this), method));
    }
    template <class C>
    bool IsInvoking(void (C::*method)()) const {
        return Invoking(MemberKey::Of(static_cast<const Component*>(this), method));
    }
    void CancelInvoke();

private:
    friend class GameObject;
    friend class Scene;

    template <class C>
    static void Call(Component& target, const MemberKey& key) {
        (static_cast<C&>(target).*(key.As<void (C::*)()>()))();
    }
    void Schedule(const MemberKey& key, void (*call)(Component&, const MemberKey&), float delay,
                  float rate);
    void Cancel(const MemberKey& key);
    bool Invoking(const MemberKey& key) const;

    GameObject* owner = nullptr;
    uint64_t sequence = 0;
    uint8_t ticks = 0;
    bool isEnabled = true;
    bool awoken = false;
    bool live = false;  // OnEnable has run without a matching OnDisable
    bool started = false;
    bool dead = false;  // destroyed this frame; no more calls but OnDisable/OnDestroy
};

}  // namespace cf
