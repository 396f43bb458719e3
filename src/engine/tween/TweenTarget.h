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
        : key(&transform), life(transform.gameObject().life()), watched(true) {}
    template <class T, class = decltype(std::declval<const T&>().life())>
    TweenTarget(const T& object) : key(&object), life(object.life()), watched(true) {}

    static TweenTarget Key(const void* key) {
        TweenTarget target;
        target.key = key;
        return target;
    }

    bool lost() const { return watched && life.expired(); }

    const void* key = nullptr;
    std::weak_ptr<const int> life;
    bool watched = false;
};

}  // namespace cf
