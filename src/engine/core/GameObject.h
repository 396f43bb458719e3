#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace cf {

enum Tick : uint8_t { TickUpdate = 1, TickFixed = 2, TickLate = 4, TickRender = 8 };

template <class T>
constexpr uint8_t TicksOf() {
    uint8_t ticks = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) ticks |= TickUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        ticks |= TickFixed;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
        ticks |= TickLate;
    if constexpr (!std::is_same_v<decltype(&T::OnWillRender), void (Component::*)()>)
        ticks |= TickRender;
    return ticks;
}

// A named node of the scene: a transform, an active flag and components. Created and owned by
// the Scene; destroyed through Scene::Destroy at the end of the frame. It starts on a cache line
// that holds its layer, its activity and the start of its transform: all that the walks over a
// crowd read of most objects in every step.
class alignas(64) GameObject {
public:
    int layer = 0;

private:
    bool selfActive = true;
    bool hierarchyActive = false;
    bool destroying = false;
    bool underConstruction = false;  // made by a template build that has not returned yet
    Transform xform;

public:
    GameObject(Scene& scene, std::string name, uint64_t sequence);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    std::string name;
    std::string tag = "Untagged";

    Scene& scene() const { return owner; }
    Transform& transform() { return xform; }
    const Transform& transform() const { return xform; }
    bool activeSelf() const { return selfActive; }
    bool activeInHierarchy() const { return hierarchyActive && !destroying; }
    void SetActive(bool value);
    bool isDestroyed() const { return destroying; }
    std::weak_ptr<const int> life() const { return lifeToken; }
    uint64_t creationOrder() const { return sequence; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& result = *component;
        Attach(std::move(component), TicksOf<T>());
        return result;
    }

    template <class T>
    T* GetComponent() const {
        for (auto& component : comps)
            if (auto* found = dynamic_cast<T*>(component.get())) return found;
        return nullptr;
    }

    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& component : comps)
            if (auto* found = dynamic_cast<T*>(component.get())) out.push_back(found);
    }

    // Depth-first, this object first; inactive objects only with includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* found = GetComponent<T>()) return found;
        for (Transform* child : xform.children())
            if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive))
                return found;
        return nullptr;
    }

    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        GetComponents(out);
        for (Transform* child : xform.children())
            child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
    }

    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &xform; t; t = t->parent())
            if (T* found = t->gameObject().GetComponent<T>()) return found;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return comps; }

    // Called by Transform when this object moved under another parent.
    void OnParentChanged();

private:
    friend class Scene;

    void Attach(std::unique_ptr<Component> component, uint8_t ticks);

    Scene& owner;
    std::vector<std::unique_ptr<Component>> comps;
    std::shared_ptr<const int> lifeToken;
    uint64_t sequence;
};

template <class T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}

}  // namespace cf
