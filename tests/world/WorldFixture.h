#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/CoreTemplate.h"
#include "content/CreatureTemplates.h"
#include "creatures/Cell.h"
#include "creatures/Player.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "flow/Data.h"
#include "flow/Game.h"
#include "flow/Pool.h"
#include "world/Core.h"
#include "world/Enemy.h"
#include "world/Location.h"

namespace cf {

// A scene with the pool, a game that never starts its own phases, a player creature of one cell
// and a level world whose kinds are plain test enemies: a one-cell "Small", a "Worm" of three
// cells worth 2, 1 and 1, and a "Boss" whose first cell has 15 health. Enemies stand still
// unless a test gives them speed.
class WorldFixture : public ::testing::Test {
protected:
    WorldFixture() {
        Data::Reset();
        GameObject& poolObject = scene.CreateObject("Pool");
        poolObject.SetActive(false);
        pool = &poolObject.AddComponent<Pool>();
        pool->prefabs = {CreatureTemplates::PlayerCell(), EnemyKind("Small", {1}),
                         EnemyKind("Worm", {2, 1, 1}), EnemyKind("Boss", {15, 1, 1}, true),
                         CoreTemplate::Build()};
        // Disabled: its Start would open a build phase with screens this scene does not have.
        game = &scene.CreateObject("Game").AddComponent<Game>();
        game->SetEnabled(false);
        player = scene.Instantiate<Player>(CreatureTemplates::Player());
        player->SetEnabled(false);
        player->AddCell({0, 0, 0});
        // Its hits would end the level through screens this scene does not have.
        player->immortal = true;
        game->player = player;
    }

    // A world of the test kinds, created as Game creates one: switched off at once.
    Location& CreateLocation() {
        Template world{
            "World", 0, [](Scene& s, Transform* parent) -> GameObject& {
                GameObject& root = s.CreateObject("World", parent);
                auto& location = root.AddComponent<Location>();
                location.enemyPrefabs = {EnemyKind("Small", {1}), EnemyKind("Worm", {2, 1, 1})};
                location.bossPrefab = EnemyKind("Boss", {15, 1, 1}, true);
                return root;
            }};
        location = scene.Instantiate<Location>(world);
        location->SetEnabled(false);
        game->location = location;
        return *location;
    }

public:
    // Cells in a row along -z, the first in front.
    static Template EnemyKind(const std::string& id, std::vector<int> healths, bool boss = false) {
        return {id, 0, [id, healths, boss](Scene& s, Transform* parent) -> GameObject& {
                    GameObject& root = s.CreateObject(id, parent);
                    auto& body = root.AddComponent<Rigidbody>();
                    auto& enemy = root.AddComponent<cf::Enemy>();
                    enemy.body = &body;
                    enemy.moveSpeed = 0;
                    enemy.isBoss = boss;
                    for (size_t i = 0; i < healths.size(); ++i) {
                        GameObject& object =
                            s.CreateObject("Cell" + std::to_string(i), &root.transform());
                        object.transform().SetLocalPosition({0, 0, -1.0f * static_cast<float>(i)});
                        object.layer = Layers::EnemyCell;
                        object.AddComponent<SphereCollider>().radius = 0.5f;
                        auto& cell = object.AddComponent<Cell>();
                        cell.team = Team::Enemy;
                        cell.maxHealth = healths[i];
                        cell.deltaScale = 0;
                        enemy.cells.push_back(&cell);
                    }
                    return root;
                }};
    }

protected:
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            scene.Frame(1.0f / 60.0f);
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60 + 0.5f)); }

    int Count(const std::string& id) const {
        int count = 0;
        for (const cf::Enemy* enemy : location->enemies)
            count += enemy->id == id;
        return count;
    }

    Scene scene{7};
    Pool* pool = nullptr;
    Game* game = nullptr;
    Player* player = nullptr;
    Location* location = nullptr;
};

}  // namespace cf
