#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace cf::testing {

// Counts physics steps: FixedUpdate runs right before each one, so while a step's events are
// delivered `steps` is that step's number.
class StepCounter : public Component {
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

// Writes every physics callback it receives as "step name enter|exit|hit other".
class Recorder : public Component {
public:
    std::vector<std::string>* log = nullptr;
    const StepCounter* counter = nullptr;
    std::vector<Collision> collisions;
    std::function<void(Collider&)> onEnter;

    void OnTriggerEnter(Collider& other) override {
        Write("enter", other);
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider& other) override { Write("exit", other); }
    void OnCollisionEnter(const Collision& collision) override {
        collisions.push_back(collision);
        Write("hit", *collision.collider);
    }

private:
    void Write(const char* what, Collider& other) {
        if (log)
            log->push_back(std::to_string(counter ? counter->steps : 0) + " " + gameObject().name +
                           " " + what + " " + other.gameObject().name);
    }
};

// A scene with a step counter and a shared event log, and builders for the usual pieces.
class PhysicsWorld {
public:
    Scene scene;
    std::vector<std::string> log;
    StepCounter& counter = scene.CreateObject("counter").AddComponent<StepCounter>();

    Physics& physics() { return scene.system<Physics>(); }

    void Steps(int count) {
        const int target = counter.steps + count;
        while (counter.steps < target)
            scene.Frame(1.0f / 60.0f);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            scene.Frame(1.0f / 60.0f);
    }

    Recorder& Record(GameObject& object) {
        auto& recorder = object.AddComponent<Recorder>();
        recorder.log = &log;
        recorder.counter = &counter;
        return recorder;
    }

    // A ball with no body: scenery, or a trigger moved by game code.
    SphereCollider& Ball(const std::string& name, glm::vec3 position, float radius, int layer,
                         bool isTrigger, Transform* parent = nullptr) {
        GameObject& object = scene.CreateObject(name, parent);
        object.layer = layer;
        object.transform().SetPosition(position);
        auto& ball = object.AddComponent<SphereCollider>();
        ball.radius = radius;
        ball.isTrigger = isTrigger;
        return ball;
    }

    // A body whose cells (radius 0.5) are children at the given local positions, named
    // name.0, name.1, ...
    Rigidbody& Body(const std::string& name, glm::vec3 position, int layer,
                    const std::vector<glm::vec3>& cells) {
        GameObject& object = scene.CreateObject(name);
        object.layer = layer;
        object.transform().SetPosition(position);
        auto& body = object.AddComponent<Rigidbody>();
        for (size_t i = 0; i < cells.size(); ++i) {
            SphereCollider& cell =
                Ball(name + "." + std::to_string(i), {}, 0.5f, layer, false, &object.transform());
            cell.transform().SetLocalPosition(cells[i]);
        }
        return body;
    }

    static Collider& Cell(Rigidbody& body, int index) {
        return *body.transform().GetChild(index)->gameObject().GetComponent<Collider>();
    }
};

}  // namespace cf::testing
