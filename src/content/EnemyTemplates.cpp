/*
 * Turns entries of the enemies table into templates that assemble whole enemies. A lookup by name
 * and the full list both go through Of, which copies the entry and the kill-burst numbers into the
 * template's builder. The objects nest as root, Model, Slot and Cell, with the kind's scale on
 * Model and the cell's size on Slot, so world sizes are the product of both. The first cell is
 * special: it is darker, wears a boss's crown and is the one a spawner is tied to.
 */
#include "content/EnemyTemplates.h"

#include <cmath>
#include <string>

#include <glm/vec4.hpp>

#include "content/ContentReader.h"
#include "content/ContentTables.h"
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

// The amount is the share of brightness kept, so 0.8 is a slight darkening and 0.55 a strong one.
// Alpha is unchanged.
glm::vec4 Darker(glm::vec4 color, float amount) {
    return {color.x * amount, color.y * amount, color.z * amount, color.w};
}

// Cones around the equator, apex outwards, and for a boss a crown of upright ones on the first
// cell. They are children of the cell, so they breathe and vanish with it.
void AddSpikes(Scene& scene, GameObject& cell, int count, glm::vec4 color) {
    // The spikes are spread evenly from 30 degrees: a count of 4 gives 30, 120, 210 and 300. With
    // a count of 0 the loop never runs, so nothing is divided by zero.
    for (int k = 0; k < count; ++k) {
        const float angle = 360.0f * static_cast<float>(k) / static_cast<float>(count) + 30.0f;
        const glm::vec3 out{std::sin(angle * Maths::deg2Rad), 0, std::cos(angle * Maths::deg2Rad)};
        GameObject& spike =
            ModelParts::Child(scene, "Spike", cell.transform(), out * 0.45f, {0.22f, 0.3f, 0.22f});
        // The right-hand rotation applies first: it tips the upright cone from +y to +z, and the
        // turn about y then swings it to the same direction as out. In the other order the spikes
        // would not point away from the cell.
        spike.transform().SetLocalRotation(Maths::AngleAxis(angle, {0, 1, 0}) *
                                           Maths::AngleAxis(90, {1, 0, 0}));
        ModelParts::Mesh(spike, MeshKind::Cone, color).castShadows = false;
    }
}

// Five upright cones, 72 degrees apart. A ring of 0.28 at height 0.42 lies about 0.505 from the
// cell's centre, just at the surface of a sphere of radius 0.5.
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

// How big an enemy cell's hit and kill bursts are for its diameter in world units.
struct KillBurst {
    // The burst is base + perDiameter × diameter: 0.5 and 0.2 would give 0.86 for a cell 1.8 units
    // across.
    float base = 0;
    float perDiameter = 0;
};

GameObject& Build(Scene& scene, Transform* parent, const EnemyKind& kind, KillBurst burst) {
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
        const EnemyCell& part = kind.cells[i];
        // The first cell is the heart of the enemy: a shade darker, so the weak spot reads.
        const glm::vec4 color = i == 0 ? Darker(kind.color, 0.8f) : kind.color;
        // The slot carries the table's position and size, so the cell below it sits at its own
        // origin and is built alike for any size.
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
        // The collider's 0.5 is in the cell's own space; this radius is in world units, so both
        // scales are multiplied in. A size of 1.2 under a scale of 1.5 gives 0.9, and a diameter
        // of 1.8 for the burst below.
        cell.radius = 0.5f * part.size * kind.scale;
        cell.killColor = kind.color;
        cell.killSize = burst.base + burst.perDiameter * part.size * kind.scale;
        MeshRenderer& mesh = ModelParts::Mesh(object, MeshKind::Sphere, color);
        // The flash's property exists from the start: a copy's first fight then adds none.
        mesh.SetFloat("_Glow", 0);
        cell.models.push_back(&mesh);
        AddSpikes(scene, object, part.spikes, spikeColor);
        if (kind.isBoss && i == 0) AddCrown(scene, object, {1.0f, 0.8f, 0.25f, 1});
        // Cells are added in table order, which makes cells.front() the heart.
        enemy.cells.push_back(&cell);
    }

    if (kind.spawner) {
        // The point hangs on the root and not on Model, so its offset is not multiplied by
        // kind.scale.
        GameObject& point =
            ModelParts::Child(scene, "SpawnPoint", root.transform(), kind.spawner->point);
        // The marker: a flat disc that grows on the ground where the next enemy will stand.
        GameObject& marker = ModelParts::Child(scene, "Marker", point.transform(), {0, -0.4f, 0},
                                               {1.2f, 0.04f, 1.2f});
        ModelParts::Mesh(marker, MeshKind::Cylinder, Darker(kind.color, 0.6f)).castShadows = false;
        auto& spawner = root.AddComponent<Spawner>();
        // A kind with a spawner must have at least one cell, as front() is undefined on an empty
        // list.
        spawner.cell = enemy.cells.front();
        spawner.spawnPoint = &point.transform();
        spawner.cooldown = kind.spawner->cooldown;
        spawner.delay = kind.spawner->delay;
    }
    // Comes last, so the enemy passed on already has its body and all its cells.
    if (kind.bow) WeaponTemplates::ArmArcher(scene, root.transform(), enemy, *kind.bow);
    return root;
}

}  // namespace

Template EnemyTemplates::Of(const EnemyKind& kind) {
    const EffectValues& effects = ContentTables::Current().effects;
    const KillBurst burst{effects.enemyKillBase, effects.enemyKillPerDiameter};
    // The kind is captured by value, so the builder does not refer back into the table it came
    // from and stays usable after the tables are reloaded.
    return {kind.name, kind.stock, [kind, burst](Scene& scene, Transform* parent) -> GameObject& {
                return Build(scene, parent, kind, burst);
            }};
}

// The lookup goes to the tables running at the time of the call, and an unknown name throws before
// any template is made.
Template EnemyTemplates::Named(const std::string& name) {
    const EnemyKind* kind = ContentTables::Current().Find(name);
    if (!kind) throw ContentError("enemies.json: no kind named \"" + name + "\"");
    return Of(*kind);
}

std::vector<Template> EnemyTemplates::All() {
    std::vector<Template> all;
    for (const EnemyKind& kind : ContentTables::Current().enemies)
        all.push_back(Of(kind));
    return all;
}

}  // namespace cf
