#pragma once

#include <gtest/gtest.h>

#include <string>

#include "creatures/Cell.h"
#include "creatures/Creature.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Layers.h"
#include "engine/physics/SphereCollider.h"
#include "flow/Data.h"

namespace cf {

// A scene with a bare creature at the origin facing +z and enemy cells placed by the tests.
class OrganFixture : public ::testing::Test {
protected:
    OrganFixture() { Data::Reset(); }

    // A still enemy cell with a collider, health 100 unless told.
    Cell& EnemyCell(glm::vec3 position, int health = 100) {
        GameObject& object = scene.CreateObject("EnemyCell");
        object.layer = Layers::EnemyCell;
        object.transform().SetPosition(position);
        object.AddComponent<SphereCollider>().radius = 0.5f;
        auto& cell = object.AddComponent<Cell>();
        cell.team = Team::Enemy;
        cell.maxHealth = cell.health = health;
        cell.deltaScale = 0;
        return cell;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            scene.Frame(1.0f / 60.0f);
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60 + 0.5f)); }

    Scene scene{3};
    GameObject& owner = scene.CreateObject("Creature");
    Creature& creature = owner.AddComponent<Creature>();
};

}  // namespace cf
