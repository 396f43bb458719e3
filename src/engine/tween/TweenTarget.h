#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/GameObject.h"

namespace cf {

// What a tween animates, for two purposes: operations by target (kill, pause, play, complete)
// compare `key`, and a watched target's tween dies silently once its game object is destroyed.
// Built implicitly from a Transform, a GameObject or any component; TweenTarget::Key names a
// plain address (the engine time scale) that never dies.
struct TweenTarget {
    TweenTarget() = default;
    TweenTarget(const Transform& transform)
        : object(&transform.gameObject()),
          watched(true),
          key(&transform),
          life(transform.gameObject().life()) {}
    template <class T, class = decltype(std::declval<const T&>().life())>
    TweenTarget(const T& target) : watched(true), key(&target), life(target.life()) {
        if constexpr (std::is_base_of_v<Component, T>)
            object = &target.gameObject();
        else
            object = &target;
    }

    static TweenTarget Key(const void* key) {
        TweenTarget target;
        target.key = key;
        return target;
    }

    bool lost() const { return watched && life.expired(); }

    // Only dereferenced by the manager of the object's own scene, which drops every tween of an
    // object before the object's memory goes (TweenManager::OnObjectDestroyed).
    const GameObject* object = nullptr;
    bool watched = false;
    const void* key = nullptr;
    std::weak_ptr<const int> life;
};

}  // namespace cf
