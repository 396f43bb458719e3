#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "content/ProjectileTemplates.h"
#include "creatures/Cell.h"
#include "creatures/Creature.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/feedback/FeedbackLog.h"
#include "engine/feedback/ParticleSystem.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "flow/Data.h"
#include "flow/Game.h"
#include "flow/Pool.h"
#include "organs/Effect.h"
#include "world/Enemy.h"
#include "world/Location.h"

namespace cf {

// A scene for the shooting weapons: the pool with the shots' templates, the effects, a game that
// never starts its own phases and an empty level world for the shots to fly in, and a bare
// creature at the origin facing +z whose targets the tests fill.
class ArsenalFixture : public ::testing::Test {
protected:
    ArsenalFixture() {
        Data::Reset();
        GameObject& poolObject = scene.CreateObject("Pool");
        poolObject.SetActive(false);
        pool = &poolObject.AddComponent<Pool>();
        pool->prefabs = ProjectileTemplates::All();

        GameObject& effects = scene.CreateObject("Effect");
        Effect& effect = effects.AddComponent<Effect>();
        effect.arrowHit = &Particles(effects, "arrowHit");
        effect.electroHit = &Particles(effects, "electroHit");
        effect.explosion = &Particles(effects, "explosion");

        // Disabled: its Start would open a build phase with screens this scene does not have.
        game = &scene.CreateObject("Game").AddComponent<Game>();
        game->SetEnabled(false);
        Template world{"World", 0, [](Scene& s, Transform* parent) -> GameObject& {
                           GameObject& root = s.CreateObject("World", parent);
                           root.AddComponent<Location>();
                           return root;
                       }};
        level = scene.Instantiate<Location>(world);
        level->SetEnabled(false);
        game->location = level;
    }

    // A weapon from its template on the creature, as Player.Upgrade puts organs on: enabled
    // first, then used. setup changes the template's values before the weapon wakes.
    template <class W>
    W& Attach(const Template& weapon, const std::function<void(W&)>& setup = {}) {
        GameObject& holder = scene.CreateObject("Holder");
        holder.SetActive(false);
        W& attached = *scene.Instantiate<W>(weapon, &holder.transform());
        if (setup) setup(attached);
        attached.transform().SetParent(&creature.transform(), false);
        scene.Destroy(holder);
        attached.Use(&creature);
        return attached;
    }

    // A still cell with a collider and no body; the layer follows the team unless given.
    Cell& StillCell(glm::vec3 position, Team team = Team::Enemy, int layer = -1) {
        GameObject& object = scene.CreateObject("Cell");
        object.layer =
            layer >= 0 ? layer : (team == Team::Enemy ? Layers::EnemyCell : Layers::PlayerCell);
        object.transform().SetPosition(position);
        object.AddComponent<SphereCollider>().radius = 0.5f;
        auto& cell = object.AddComponent<Cell>();
        cell.team = team;
        cell.maxHealth = cell.health = 100;
        cell.deltaScale = 0;
        return cell;
    }
    Cell& Target(glm::vec3 position) {
        Cell& cell = StillCell(position);
        creature.targets.Add(&cell);
        return cell;
    }
    void Forget(const Cell& cell) { creature.targets.Remove(&cell); }

    // An enemy of one cell with a body of the given mass, standing still unless pushed: its own
    // steering holds it at speed 0.
    Enemy& StillEnemy(glm::vec3 position, float mass = 1) {
        GameObject& root = scene.CreateObject("Enemy");
        root.transform().SetPosition(position);
        auto& body = root.AddComponent<Rigidbody>();
        body.mass = mass;
        auto& enemy = root.AddComponent<Enemy>();
        enemy.body = &body;
        enemy.moveSpeed = 0;
        GameObject& object = scene.CreateObject("Cell", &root.transform());
        object.layer = Layers::EnemyCell;
        object.AddComponent<SphereCollider>().radius = 0.5f;
        auto& cell = object.AddComponent<Cell>();
        cell.team = Team::Enemy;
        cell.maxHealth = cell.health = 100;
        cell.deltaScale = 0;
        enemy.cells.push_back(&cell);
        return enemy;
    }

    // Every shot of kind T now flying under the level world.
    template <class T>
    int InFlight() const {
        std::vector<T*> shots;
        level->gameObject().GetComponentsInChildren(shots);
        return static_cast<int>(shots.size());
    }
    // Every copy of T there is, pooled or not.
    template <class T>
    int Copies() const {
        std::vector<T*> all;
        scene.FindObjectsOfType(all, true);
        return static_cast<int>(all.size());
    }
    // The copies of T lying in the pool.
    template <class T>
    int Pooled() const {
        std::vector<T*> all;
        scene.FindObjectsOfType(all, true);
        int pooled = 0;
        for (const T* item : all)
            pooled += item->inPool();
        return pooled;
    }
    // Runs for seconds and returns the game times at which shots of kind T left for the level
    // world, one entry per shot.
    template <class T>
    std::vector<float> Launches(float seconds) {
        std::vector<float> times;
        std::vector<T*> before;
        level->gameObject().GetComponentsInChildren(before);
        for (int frame = 0; frame < static_cast<int>(seconds * 60 + 0.5f); ++frame) {
            Frames(1);
            std::vector<T*> now;
            level->gameObject().GetComponentsInChildren(now);
            for (T* shot : now)
                if (std::find(before.begin(), before.end(), shot) == before.end())
                    times.push_back(scene.time.time);
            before = std::move(now);
        }
        return times;
    }
    int Bursts(const std::string& name) {
        const auto& bursts = scene.system<FeedbackLog>().bursts();
        auto found = bursts.find(name);
        return found == bursts.end() ? 0 : found->second;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            scene.Frame(1.0f / 60.0f);
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60 + 0.5f)); }

    // One frame and a little more for each run of a cycle: a run starts in the frame after the
    // last one ended.
    static float Slack(int runs) { return (static_cast<float>(runs) + 1.5f) / 60.0f; }

    Scene scene{5};
    Pool* pool = nullptr;
    Game* game = nullptr;
    Location* level = nullptr;
    GameObject& owner = scene.CreateObject("Creature");
    Creature& creature = owner.AddComponent<Creature>();

private:
    static ParticleSystem& Particles(GameObject& parent, const std::string& name) {
        GameObject& object = parent.scene().CreateObject(name, &parent.transform());
        auto& system = object.AddComponent<ParticleSystem>();
        system.name = name;
        return system;
    }
};

}  // namespace cf
