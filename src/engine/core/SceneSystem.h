#pragma once

namespace cf {

class GameObject;
class Scene;

// A scene-wide service with a slot in the frame (input, physics, tweens, UI events). Systems are
// created on first use through Scene::system<T>() and live as long as the scene.
class SceneSystem {
public:
    explicit SceneSystem(Scene& scene) : scene(scene) {}
    virtual ~SceneSystem() = default;

    // Lower goes first within each hook.
    virtual int order() const { return 0; }
    // After the clocks advance, before any component runs (input, UI events).
    virtual void BeginFrame() {}
    // After each FixedUpdate pass (the physics step and its callbacks).
    virtual void FixedStep() {}
    // After timers, before LateUpdate (tweens).
    virtual void AfterTimers() {}
    // After the deferred destroys.
    virtual void EndFrame() {}
    // Before the object's memory goes; its components have had OnDisable and OnDestroy.
    virtual void OnObjectDestroyed(GameObject&) {}
    // After an object was created, re-parented or switched on or off, once the OnEnable and
    // OnDisable calls of its subtree have run (physics re-reads which body owns a collider).
    virtual void OnHierarchyChanged(GameObject&) {}

protected:
    Scene& scene;
};

}  // namespace cf
