#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Random.h"
#include "engine/core/SceneSystem.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Timers.h"

namespace cf {

// Owns every game object and runs the frame:
//   1. systems' BeginFrame (input, UI events)
//   2. fixed steps while the scaled accumulator holds fixedDeltaTime: FixedUpdate, systems'
//      FixedStep (physics and its callbacks)
//   3. Update (by execution order, then creation order)   4. timers
//   5. systems' AfterTimers (tweens)   6. LateUpdate   7. OnWillRender
//   8. deferred destroys, then the builds that waited for them (AfterDestroys), then systems'
//      EndFrame.
// Start runs once for each component before its first FixedUpdate or Update.
class Scene {
public:
    explicit Scene(uint64_t seed = 1);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    // The scene being run: what scene-wide `active()` accessors search.
    static Scene* current();

    Time time;
    Random random;
    Timers timers;

    GameObject& CreateObject(std::string name = "GameObject", Transform* parent = nullptr);
    GameObject& Instantiate(const Template& source, Transform* parent = nullptr);
    template <class T>
    T* Instantiate(const Template& source, Transform* parent = nullptr) {
        return Instantiate(source, parent).template GetComponent<T>();
    }
    // Deferred to the end of the frame; the object and its children are inactive at once and
    // handles to them read as empty.
    void Destroy(GameObject& object);
    // Runs build once this frame's deferred destroys are done, or at once between frames. A
    // level's next world is made after the last one has gone: made beside it, the heap has to
    // hold both at once, and the holes the old one leaves are kept for good.
    void AfterDestroys(std::function<void()> build);

    void Frame(float unscaledDeltaTime);

    // Nothing is found while the scene is torn down: every object is marked destroyed before the
    // first OnDisable, and each pooled item's OnDisable asks for the pool, so walking the objects
    // there would cost the teardown a pass over the scene per item.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        if (closing) return nullptr;
        for (auto& object : objects)
            if (!object->destroying && (includeInactive || object->activeInHierarchy()))
                if (T* found = object->GetComponent<T>()) return found;
        return nullptr;
    }
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        if (closing) return;
        for (auto& object : objects)
            if (!object->destroying && (includeInactive || object->activeInHierarchy()))
                object->GetComponents(out);
    }
    // Every object in creation order, destroyed ones until the end of their frame included.
    const std::vector<std::unique_ptr<GameObject>>& allObjects() const { return objects; }
    size_t objectCount() const { return objects.size(); }

    template <class S>
    S& system() {
        if (S* found = findSystem<S>()) return *found;
        auto created = std::make_unique<S>(*this);
        S& result = *created;
        AddSystem(std::type_index(typeid(S)), std::move(created));
        return result;
    }
    template <class S>
    S* findSystem() const {
        for (auto& entry : systems)
            if (entry.type == std::type_index(typeid(S)))
                return static_cast<S*>(entry.system.get());
        return nullptr;
    }

private:
    friend class GameObject;
    friend class Component;

    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<SceneSystem> system;
    };

    void AddSystem(std::type_index type, std::unique_ptr<SceneSystem> system);
    // Calls f on every system in order. A hook may create a system (a button's click starting the
    // first tween or sound); the new one joins at the next hook, and nothing is copied per call.
    template <class F>
    void EachSystem(F f) const {
        const auto now = hookSystems;
        if (now)
            for (SceneSystem* system : *now)
                f(*system);
    }
    void Register(Component& component);
    void OnHierarchyChanged(GameObject& root);
    void RefreshFlags(GameObject& object);
    void RefreshLifecycle(GameObject& object);
    void RefreshComponent(Component& component);
    void RunPendingStarts();
    void RunList(std::vector<Component*>& list, void (Component::*call)());
    void ProcessDestroys();
    void MarkDestroying(GameObject& object);
    void Finish(GameObject& object);

    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<SystemEntry> systems;
    std::shared_ptr<const std::vector<SceneSystem*>> hookSystems;
    std::vector<Component*> updateList, fixedList, lateList, renderList, pendingStart;
    std::vector<Component*> spareStarts;  // storage RunPendingStarts takes turns with
    std::vector<GameObject*> destroyQueue;
    std::vector<std::function<void()>> afterDestroys;
    std::vector<GameObject*> constructed;  // objects made by the template builds under way
    Scene* previous = nullptr;
    uint64_t nextSequence = 0;
    int constructionDepth = 0;
    bool listsNeedCompacting = false;
    bool closing = false;  // the destructor has begun
    bool inFrame = false;
};

}  // namespace cf
