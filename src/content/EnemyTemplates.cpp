#include "content/EnemyTemplates.h"

#include <cmath>
#include <optional>
#include <string>

#include <glm/vec4.hpp>

#include "content/ModelParts.h"
#include "content/WeaponTemplates.h"
#include "creatures/Cell.h"
#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/core/Scene.h"
#include "engine/feedback/MeshRenderer.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "world/Enemy.h"
#include "world/Spawner.h"

namespace cf {

namespace {

struct CellSpec {
    glm::vec3 position;  // in the enemy's model space
    float size;          // diameter before the model's scale
    int maxHealth;
    int spikes;  // cones around the cell's equator
};

struct SpawnerSpec {
    float cooldown;
    float delay;
    glm::vec3 point;  // in the enemy's own space
};

struct Kind {
    std::string name;
    int stock;  // copies the pool makes up front
    glm::vec4 color;
    float moveSpeed;
    float turnSpeed;
    int damage;
    float mass;
    float scale;  // of the whole model
    std::vector<CellSpec> cells;
    bool isBoss = false;
    std::optional<SpawnerSpec> spawner;
    // Where an archer's bow hangs, in the enemy's own space.
    std::optional<glm::vec3> bow = std::nullopt;
};

glm::vec4 Darker(glm::vec4 color, float amount) {
    return {color.x * amount, color.y * amount, color.z * amount, color.w};
}

// Cones around the equator, apex outwards, and for a boss a crown of upright ones on the first
// cell. They are children of the cell, so they breathe and vanish with it.
void AddSpikes(Scene& scene, GameObject& cell, int count, glm::vec4 color) {
    for (int k = 0; k < count; ++k) {
        const float angle = 360.0f * static_cast<float>(k) / static_cast<float>(count) + 30.0f;
        const glm::vec3 out{std::sin(angle * Maths::deg2Rad), 0, std::cos(angle * Maths::deg2Rad)};
        GameObject& spike =
            ModelParts::Child(scene, "Spike", cell.transform(), out * 0.45f, {0.22f, 0.3f, 0.22f});
        spike.transform().SetLocalRotation(Maths::AngleAxis(angle, {0, 1, 0}) *
                                           Maths::AngleAxis(90, {1, 0, 0}));
        ModelParts::Mesh(spike, MeshKind::Cone, color).castShadows = false;
    }
}

void AddCrown(Scene& scene, GameObject& cell, glm::vec4 color) {
    constexpr int points = 5;
    for (int k = 0; k < points; ++k) {
        const float angle = 360.0f * static_cast<float>(k) / points;
        const glm::vec3 at{0.28f * std::sin(angle * Maths::deg2Rad), 0.42f,
                           0.28f * std::cos(angle * Maths::deg2Rad)};
        GameObject& point =
            ModelParts::Child(scene, "Crown", cell.transform(), at, {0.16f, 0.34f, 0.16f});
        ModelParts::Mesh(point, MeshKind::Cone, color).castShadows = false;
    }
}

GameObject& Build(Scene& scene, Transform* parent, const Kind& kind) {
    GameObject& root = scene.CreateObject(kind.name, parent);
    auto& body = root.AddComponent<Rigidbody>();
    body.mass = kind.mass;
    auto& enemy = root.AddComponent<Enemy>();
    enemy.body = &body;
    enemy.moveSpeed = kind.moveSpeed;
    enemy.turnSpeed = kind.turnSpeed;
    enemy.damage = kind.damage;
    enemy.isBoss = kind.isBoss;

    GameObject& model =
        ModelParts::Child(scene, "Model", root.transform(), {0, 0, 0}, glm::vec3(kind.scale));
    const glm::vec4 spikeColor = Darker(kind.color, 0.55f);
    for (size_t i = 0; i < kind.cells.size(); ++i) {
        const CellSpec& part = kind.cells[i];
        // The first cell is the heart of the enemy: a shade darker, so the weak spot reads.
        const glm::vec4 color = i == 0 ? Darker(kind.color, 0.8f) : kind.color;
        GameObject& slot = ModelParts::Child(scene, "Slot" + std::to_string(i), model.transform(),
                                             part.position, glm::vec3(part.size));
        GameObject& object =
            ModelParts::Child(scene, "Cell" + std::to_string(i), slot.transform(), {0, 0, 0});
        object.layer = Layers::EnemyCell;
        object.AddComponent<SphereCollider>().radius = 0.5f;
        auto& cell = object.AddComponent<Cell>();
        cell.team = Team::Enemy;
        cell.maxHealth = part.maxHealth;
        cell.health = part.maxHealth;
        cell.radius = 0.5f * part.size * kind.scale;
        cell.killColor = kind.color;
        cell.killSize = 0.6f + 0.4f * part.size * kind.scale;
        cell.models.push_back(&ModelParts::Mesh(object, MeshKind::Sphere, color));
        AddSpikes(scene, object, part.spikes, spikeColor);
        if (kind.isBoss && i == 0) AddCrown(scene, object, {1.0f, 0.8f, 0.25f, 1});
        enemy.cells.push_back(&cell);
    }

    if (kind.spawner) {
        GameObject& point =
            ModelParts::Child(scene, "SpawnPoint", root.transform(), kind.spawner->point);
        // The marker: a flat disc that grows on the ground where the next enemy will stand.
        GameObject& marker = ModelParts::Child(scene, "Marker", point.transform(), {0, -0.4f, 0},
                                               {1.2f, 0.04f, 1.2f});
        ModelParts::Mesh(marker, MeshKind::Cylinder, Darker(kind.color, 0.6f)).castShadows = false;
        auto& spawner = root.AddComponent<Spawner>();
        spawner.cell = enemy.cells.front();
        spawner.spawnPoint = &point.transform();
        spawner.cooldown = kind.spawner->cooldown;
        spawner.delay = kind.spawner->delay;
    }
    if (kind.bow) WeaponTemplates::ArmArcher(scene, root.transform(), enemy, *kind.bow);
    return root;
}

Template Of(Kind kind) {
    const std::string id = kind.name;
    const int stock = kind.stock;
    return {id, stock, [kind = std::move(kind)](Scene& scene, Transform* parent) -> GameObject& {
                return Build(scene, parent, kind);
            }};
}

// Cells around a centre, evenly spaced, starting in front.
std::vector<CellSpec> Ring(const CellSpec& centre, int count, float distance, float size,
                           int maxHealth, int spikes) {
    std::vector<CellSpec> cells{centre};
    for (int k = 0; k < count; ++k) {
        const float angle = 360.0f * static_cast<float>(k) / static_cast<float>(count);
        cells.push_back({{distance * std::sin(angle * Maths::deg2Rad), 0,
                          distance * std::cos(angle * Maths::deg2Rad)},
                         size,
                         maxHealth,
                         spikes});
    }
    return cells;
}

}  // namespace

// Speeds are in units per second against the player's 3: darters catch a walking creature, the
// others only one that stands and fights. The opening burst is all runners, so their 1.65 is
// what lets a newcomer's creature walk out of the closing ring.

Template EnemyTemplates::Runner() {
    return Of({"Runner",
               40,
               {0.93f, 0.27f, 0.24f, 1},
               1.65f,
               140,
               1,
               1,
               0.8f,
               {{{0, 0, 0}, 1, 1, 4}},
               false,
               std::nullopt});
}

Template EnemyTemplates::Crawler() {
    return Of(
        {"Crawler",
         20,
         {0.97f, 0.56f, 0.19f, 1},
         1.8f,
         100,
         1,
         2,
         0.8f,
         {{{0, 0, 0.5f}, 1.1f, 2, 4}, {{0, 0, -0.45f}, 0.9f, 1, 3}, {{0, 0, -1.3f}, 0.75f, 1, 3}},
         false,
         std::nullopt});
}

Template EnemyTemplates::Brute() {
    return Of(
        {"Brute",
         10,
         {0.62f, 0.1f, 0.18f, 1},
         1.3f,
         60,
         2,
         5,
         1.0f,
         {{{0, 0, 0}, 1.6f, 5, 6}, {{1.0f, 0, -0.2f}, 0.8f, 2, 3}, {{-1.0f, 0, -0.2f}, 0.8f, 2, 3}},
         false,
         std::nullopt});
}

Template EnemyTemplates::Hive() {
    return Of({"Hive",
               6,
               {0.58f, 0.24f, 0.74f, 1},
               0.9f,
               45,
               1,
               4,
               1.0f,
               Ring({{0, 0, 0}, 1.3f, 4, 5}, 3, 0.95f, 0.8f, 1, 3),
               false,
               SpawnerSpec{4, 2, {0, 0, 1.8f}}});
}

Template EnemyTemplates::Darter() {
    return Of({"Darter",
               10,
               {0.86f, 0.2f, 0.55f, 1},
               3.2f,
               200,
               1,
               1,
               0.7f,
               {{{0, 0, 0.3f}, 1, 1, 3}, {{0, 0, -0.6f}, 0.8f, 1, 2}},
               false,
               std::nullopt});
}

Template EnemyTemplates::Archer() {
    // Slow, so that it shoots for a while before it arrives; its bow rides in front of its head.
    return Of({"Archer",
               12,
               {0.96f, 0.74f, 0.16f, 1},
               1.4f,
               90,
               1,
               1.5f,
               0.85f,
               {{{0, 0, 0}, 1, 2, 4}, {{0, 0, -0.9f}, 0.8f, 1, 3}},
               false,
               std::nullopt,
               glm::vec3(0, 0.05f, 0.85f)});
}

Template EnemyTemplates::MeadowBoss() {
    return Of({"MeadowBoss",
               1,
               {0.78f, 0.16f, 0.34f, 1},
               1.2f,
               45,
               2,
               20,
               1.4f,
               Ring({{0, 0, 0}, 1.5f, 15, 6}, 4, 1.1f, 0.9f, 2, 3),
               true,
               SpawnerSpec{3, 1, {0, 0, 3.2f}}});
}

Template EnemyTemplates::SandBoss() {
    return Of({"SandBoss",
               1,
               {0.74f, 0.33f, 0.1f, 1},
               1.1f,
               40,
               2,
               20,
               1.4f,
               Ring({{0, 0, 0}, 1.4f, 15, 6}, 6, 1.15f, 0.85f, 2, 3),
               true,
               SpawnerSpec{3, 1, {0, 0, 3.4f}}});
}

Template EnemyTemplates::IceBoss() {
    return Of({"IceBoss",
               1,
               {0.5f, 0.2f, 0.78f, 1},
               1.3f,
               50,
               2,
               20,
               1.4f,
               {{{0, 0, 0.8f}, 1.5f, 15, 6},
                {{0, 0, -0.35f}, 1.1f, 3, 4},
                {{0, 0, -1.35f}, 0.95f, 2, 4},
                {{0, 0, -2.2f}, 0.8f, 2, 3},
                {{0, 0, -2.9f}, 0.65f, 1, 3}},
               true,
               SpawnerSpec{2.5f, 1, {0, 0, 3.6f}},
               glm::vec3(0, 0.1f, 2.4f)});
}

std::vector<Template> EnemyTemplates::All() {
    return {Runner(), Crawler(),    Brute(),    Hive(),   Darter(),
            Archer(), MeadowBoss(), SandBoss(), IceBoss()};
}

}  // namespace cf
