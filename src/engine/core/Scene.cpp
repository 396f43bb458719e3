#include "engine/core/Scene.h"

#include <algorithm>

namespace cf {

namespace {

Scene* currentScene = nullptr;

bool RunsBefore(int orderA, uint64_t sequenceA, int orderB, uint64_t sequenceB) {
    return orderA != orderB ? orderA < orderB : sequenceA < sequenceB;
}

}  // namespace

Scene::Scene(uint64_t seed) : random(seed), previous(currentScene) {
    currentScene = this;
}

Scene::~Scene() {
    // Every object gets its OnDisable and OnDestroy while all memory is still there, then the
    // systems hear of each object, then everything goes.
    closing = true;
    for (auto& object : objects)
        if (!object->destroying) MarkDestroying(*object);
    for (auto& object : objects)
        Finish(*object);
    for (auto& object : objects)
        EachSystem([&](SceneSystem& system) { system.OnObjectDestroyed(*object); });
    for (auto& object : objects)
        object->xform.ForgetChildren();
    objects.clear();
    systems.clear();
    currentScene = previous;
}

Scene* Scene::current() {
    return currentScene;
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    objects.push_back(std::make_unique<GameObject>(*this, std::move(name), nextSequence++));
    GameObject& object = *objects.back();
    if (constructionDepth > 0) {
        object.underConstruction = true;
        constructed.push_back(&object);
    }
    if (parent) object.xform.SetParent(parent, false);
    OnHierarchyChanged(object);
    return object;
}

GameObject& Scene::Instantiate(const Template& source, Transform* parent) {
    ++constructionDepth;
    GameObject& root = source.build(*this, parent);
    if (root.transform().parent() != parent) root.transform().SetParent(parent, false);
    if (--constructionDepth == 0) {
        // Lifecycle calls wait until the whole build is done and its fields are set. A build may
        // make more than one root (a canvas beside a creature): each top of new objects counts.
        std::vector<GameObject*> built;
        built.swap(constructed);
        std::vector<GameObject*> tops;
        for (GameObject* object : built) {
            Transform* up = object->xform.parent();
            if (!up || !up->gameObject().underConstruction) tops.push_back(object);
        }
        for (GameObject* object : built)
            object->underConstruction = false;
        for (GameObject* top : tops)
            if (!top->destroying) OnHierarchyChanged(*top);
    }
    return root;
}

void Scene::Destroy(GameObject& object) {
    if (object.destroying) return;
    MarkDestroying(object);
    destroyQueue.push_back(&object);
}

void Scene::MarkDestroying(GameObject& object) {
    object.destroying = true;
    object.lifeToken.reset();
    for (auto& component : object.comps)
        component->dead = true;
    for (Transform* child : object.xform.children())
        MarkDestroying(child->gameObject());
}

void Scene::AfterDestroys(std::function<void()> build) {
    if (inFrame)
        afterDestroys.push_back(std::move(build));
    else
        build();
}

void Scene::Frame(float unscaledDeltaTime) {
    inFrame = true;
    time.BeginFrame(unscaledDeltaTime);
    EachSystem([&](SceneSystem& system) { system.BeginFrame(); });

    RunPendingStarts();
    const int steps = time.TakeFixedSteps();
    for (int i = 0; i < steps; ++i) {
        const float frameDelta = time.deltaTime;
        time.inFixedStep = true;
        time.deltaTime = time.fixedDeltaTime;
        RunList(fixedList, &Component::FixedUpdate);
        EachSystem([&](SceneSystem& system) { system.FixedStep(); });
        time.inFixedStep = false;
        time.deltaTime = frameDelta;
        RunPendingStarts();
    }

    RunPendingStarts();
    RunList(updateList, &Component::Update);
    timers.Tick(time.time);
    EachSystem([&](SceneSystem& system) { system.AfterTimers(); });
    RunList(lateList, &Component::LateUpdate);
    RunList(renderList, &Component::OnWillRender);
    ProcessDestroys();
    inFrame = false;
    std::vector<std::function<void()>> builds;
    builds.swap(afterDestroys);
    for (auto& build : builds)
        build();
    EachSystem([&](SceneSystem& system) { system.EndFrame(); });
}

void Scene::AddSystem(std::type_index type, std::unique_ptr<SceneSystem> system) {
    const int order = system->order();
    auto position = std::find_if(systems.begin(), systems.end(),
                                 [&](const SystemEntry& e) { return e.system->order() > order; });
    systems.insert(position, SystemEntry{type, std::move(system)});
    // A fresh snapshot for the hooks: one that is running keeps the list it started with.
    auto snapshot = std::make_shared<std::vector<SceneSystem*>>();
    for (const SystemEntry& entry : systems)
        snapshot->push_back(entry.system.get());
    hookSystems = std::move(snapshot);
}

void Scene::Register(Component& component) {
    component.sequence = nextSequence++;
    const int order = component.executionOrder();
    auto insert = [&](std::vector<Component*>& list) {
        // Almost always an append: components arrive in creation order.
        auto position = list.end();
        while (position != list.begin()) {
            Component* before = *(position - 1);
            if (!before ||
                !RunsBefore(order, component.sequence, before->executionOrder(), before->sequence))
                break;
            --position;
        }
        list.insert(position, &component);
    };
    if (component.ticks & TickUpdate) insert(updateList);
    if (component.ticks & TickFixed) insert(fixedList);
    if (component.ticks & TickLate) insert(lateList);
    if (component.ticks & TickRender) insert(renderList);
    if (!component.owner->underConstruction) RefreshComponent(component);
}

void Scene::OnHierarchyChanged(GameObject& root) {
    if (root.underConstruction) return;
    // Flags first, so every OnEnable/OnDisable sees the final activity of the whole subtree.
    RefreshFlags(root);
    RefreshLifecycle(root);
    EachSystem([&](SceneSystem& system) { system.OnHierarchyChanged(root); });
}

void Scene::RefreshFlags(GameObject& object) {
    Transform* parent = object.xform.parent();
    object.hierarchyActive = object.selfActive && (!parent || parent->gameObject().hierarchyActive);
    for (Transform* child : object.xform.children())
        RefreshFlags(child->gameObject());
}

void Scene::RefreshLifecycle(GameObject& object) {
    // Indexed loops: callbacks may add components or children while we walk.
    for (size_t i = 0; i < object.comps.size(); ++i)
        RefreshComponent(*object.comps[i]);
    for (size_t i = 0; i < object.xform.children().size(); ++i) {
        GameObject& child = object.xform.children()[i]->gameObject();
        if (!child.underConstruction) RefreshLifecycle(child);
    }
}

void Scene::RefreshComponent(Component& component) {
    GameObject& object = *component.owner;
    if (component.dead) return;
    if (object.activeInHierarchy() && !component.awoken) {
        component.awoken = true;
        component.Awake();
    }
    const bool shouldLive = component.isEnabled && object.activeInHierarchy() && !component.dead;
    if (shouldLive && !component.live) {
        component.live = true;
        if (!component.started) pendingStart.push_back(&component);
        component.OnEnable();
    } else if (!shouldLive && component.live) {
        component.live = false;
        component.OnDisable();
    }
}

void Scene::RunPendingStarts() {
    if (pendingStart.empty()) return;
    // Components enabled by a Start wait for the next pass. The two lists trade places, so
    // steady play, which enables pooled objects every frame, reuses their storage.
    std::vector<Component*> batch;
    batch.swap(spareStarts);
    batch.clear();
    batch.swap(pendingStart);
    for (Component* component : batch) {
        if (component->started) continue;
        if (component->dead) continue;
        // Switched off before its Start: it is queued again when it is next enabled, so a pooled
        // object that comes and goes unstarted costs no room here in between.
        if (!component->isActiveAndEnabled()) continue;
        component->started = true;
        component->Start();
    }
    batch.clear();
    spareStarts.swap(batch);
}

void Scene::RunList(std::vector<Component*>& list, void (Component::*call)()) {
    // Components added during the pass start next frame.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = list[i];
        if (component && component->isActiveAndEnabled() && component->started)
            (component->*call)();
    }
}

void Scene::ProcessDestroys() {
    if (destroyQueue.empty()) return;
    std::vector<GameObject*> roots;
    while (!destroyQueue.empty()) {
        std::vector<GameObject*> batch;
        batch.swap(destroyQueue);
        for (GameObject* object : batch)
            Finish(*object);  // OnDestroy may destroy more
        roots.insert(roots.end(), batch.begin(), batch.end());
    }
    for (auto& object : objects)
        if (object->destroying)
            EachSystem([&](SceneSystem& system) { system.OnObjectDestroyed(*object); });

    auto purge = [](std::vector<Component*>& list) {
        list.erase(std::remove_if(list.begin(), list.end(), [](Component* c) { return c->dead; }),
                   list.end());
    };
    purge(updateList);
    purge(fixedList);
    purge(lateList);
    purge(renderList);
    purge(pendingStart);

    // Detach each destroyed subtree from the living parent it hung under, then free it whole.
    for (GameObject* root : roots) {
        Transform* parent = root->xform.parent();
        if (!parent || parent->gameObject().destroying) continue;
        parent->RemoveChild(root->xform);
        root->xform.parentTransform = nullptr;
    }
    for (auto& object : objects)
        if (object->destroying) object->comps.clear();
    objects.erase(
        std::remove_if(objects.begin(), objects.end(),
                       [](const std::unique_ptr<GameObject>& o) { return o->destroying; }),
        objects.end());
}

void Scene::Finish(GameObject& object) {
    for (size_t i = 0; i < object.comps.size(); ++i) {
        Component& component = *object.comps[i];
        if (component.live) {
            component.live = false;
            component.OnDisable();
        }
    }
    for (size_t i = 0; i < object.comps.size(); ++i) {
        Component& component = *object.comps[i];
        if (component.awoken) {
            component.awoken = false;
            component.OnDestroy();
        }
    }
    for (size_t i = 0; i < object.xform.children().size(); ++i)
        Finish(object.xform.children()[i]->gameObject());
}

}  // namespace cf
