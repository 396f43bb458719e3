/*
 * Turns each row of the locations table into a Template that can build a whole level world. Of
 * looks up the enemy and boss templates at once and stores them by value in the template, and
 * instantiating it then creates the Location, its nine tiles and the distant mounds. Each tile
 * receives an obstacle template and the numbers for placing it, so no obstacle is built here.
 * Static helpers give the ground, mounds and obstacles their shapes and colours.
 */
#include "content/LocationTemplates.h"

#include <cmath>
#include <string>

#include <glm/vec4.hpp>

#include "content/ContentTables.h"
#include "content/EnemyTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/core/Scene.h"
#include "engine/feedback/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/SphereCollider.h"
#include "world/Location.h"
#include "world/Tile.h"

namespace cf {

namespace {

GameObject& Child(Scene& scene, const std::string& name, Transform& parent, glm::vec3 position,
                  glm::vec3 scale = glm::vec3(1)) {
    GameObject& object = scene.CreateObject(name, &parent);
    object.transform().SetLocalPosition(position);
    object.transform().SetLocalScale(scale);
    return object;
}

// Shadows are on unless a caller turns them off, as the ground and the far mounds do.
MeshRenderer& Mesh(GameObject& object, MeshKind kind, glm::vec4 color, bool shadow = true) {
    auto& mesh = object.AddComponent<MeshRenderer>();
    mesh.mesh = kind;
    mesh.color = color;
    mesh.castShadows = shadow;
    return mesh;
}

glm::vec4 Shade(glm::vec4 color, float amount) {
    return {color.x * amount, color.y * amount, color.z * amount, color.w};
}

void Boulder(Scene& scene, GameObject& root, glm::vec4 color) {
    // The collider sits on the root and the meshes on scaled children, so stretching the stone
    // leaves the collision size alone. The other two shapes follow the same rule.
    root.AddComponent<SphereCollider>().radius = 1.1f;
    Mesh(Child(scene, "Stone", root.transform(), {0, 0.2f, 0}, {2.4f, 1.5f, 2.1f}),
         MeshKind::Sphere, color);
    Mesh(Child(scene, "Moss", root.transform(), {0.3f, 0.75f, -0.2f}, {1.3f, 0.5f, 1.1f}),
         MeshKind::Sphere, Shade(color, 1.25f));
}

void Cactus(Scene& scene, GameObject& root, glm::vec4 color) {
    auto& trunk = root.AddComponent<CapsuleCollider>();
    trunk.radius = 0.5f;
    trunk.height = 3;
    // Half the height, so the capsule stands on the ground and reaches from 0 to 3. The arms,
    // centred 0.6 out, lie beyond its radius of 0.5 and have no collider of their own.
    trunk.center = {0, 1.5f, 0};
    Mesh(Child(scene, "Trunk", root.transform(), {0, 1.3f, 0}, {0.9f, 1.3f, 0.9f}),
         MeshKind::Capsule, color);
    Mesh(Child(scene, "ArmLeft", root.transform(), {-0.6f, 1.6f, 0}, {0.45f, 0.5f, 0.45f}),
         MeshKind::Capsule, Shade(color, 1.1f));
    Mesh(Child(scene, "ArmRight", root.transform(), {0.6f, 1.1f, 0}, {0.45f, 0.4f, 0.45f}),
         MeshKind::Capsule, Shade(color, 1.1f));
}

void Crystal(Scene& scene, GameObject& root, glm::vec4 color) {
    auto& box = root.AddComponent<BoxCollider>();
    box.size = {1.6f, 3, 1.6f};
    box.center = {0, 1.5f, 0};
    GameObject& spire = Child(scene, "Spire", root.transform(), {0, 0, 0}, {1.6f, 3.2f, 1.6f});
    Mesh(spire, MeshKind::Cone, color);
    GameObject& shard =
        Child(scene, "Shard", root.transform(), {0.7f, 0, 0.3f}, {0.8f, 1.6f, 0.8f});
    // A negative turn about Z leans the tip towards +X, the side the shard stands on, and so away
    // from the spire.
    shard.transform().SetLocalRotation(Maths::AngleAxis(-18, {0, 0, 1}));
    Mesh(shard, MeshKind::Cone, Shade(color, 1.2f));
}

void ObstacleShapeOf(Scene& scene, GameObject& root, const LocationLook& look) {
    switch (look.shape) {
        case ObstacleShape::Boulder:
            Boulder(scene, root, look.obstacle);
            return;
        case ObstacleShape::Cactus:
            Cactus(scene, root, look.obstacle);
            return;
        case ObstacleShape::Crystal:
            Crystal(scene, root, look.obstacle);
            return;
    }
}

// Obstacles are plain solid scenery: creatures bump into them and walk around.
Template Obstacle(const LocationLook& look) {
    const std::string name = look.name + "Obstacle";
    // The look is copied into the template, which may be used long after the caller's reference is
    // gone.
    return {name, 0, [name, look](Scene& scene, Transform* parent) -> GameObject& {
                GameObject& root = scene.CreateObject(name, parent);
                root.layer = Layers::Obstacle;
                ObstacleShapeOf(scene, root, look);
                return root;
            }};
}

// The tile's ground: a quad lying face up on y = 0, which the renderer draws as its patterned
// ground in the tile's colour.
void Ground(Scene& scene, Transform& tile, float size, const LocationLook& look) {
    // The quad is flat, so its Z scale stays 1; after the turn below, its Y scale covers the
    // ground's depth.
    GameObject& plane = Child(scene, "Ground", tile, {0, 0, 0}, {size, size, 1});
    // The quad faces -Z; a quarter turn about X lays it face up.
    plane.transform().SetLocalEulerAngles({90, 0, 0});
    Mesh(plane, MeshKind::Quad, look.ground, false);
}

// Low mounds far out under the fog, following the player in jumps: the horizon never runs out.
void Scenery(Scene& scene, Location& location, const LocationLook& look) {
    GameObject& layers = Child(scene, "Layers", location.transform(), {0, 0, 0});
    constexpr int mounds = 10;
    for (int k = 0; k < mounds; ++k) {
        const float angle = 360.0f * static_cast<float>(k) / mounds * Maths::deg2Rad;
        // The mounds stand 36 degrees apart at 140, 165 and 190 units in turn, and k = 3 starts
        // again at 140. The uneven distances keep them from forming a plain circle.
        const float distance = 140.0f + 25.0f * static_cast<float>(k % 3);
        Mesh(Child(scene, "Mound", layers.transform(),
                   {distance * std::sin(angle), -3, distance * std::cos(angle)}, {46, 14, 38}),
             MeshKind::Sphere, Shade(look.ground, 0.85f), false);
    }
    location.layers = &layers.transform();
}

}  // namespace

Template LocationTemplates::Of(const LocationLook& look) {
    std::vector<Template> enemies;
    // The table's order is kept, so the first prefab is the first enemy named in the row.
    for (const std::string& name : look.enemies)
        enemies.push_back(EnemyTemplates::Named(name));
    const Template boss = EnemyTemplates::Named(look.boss);
    return {look.name, 0, [look, enemies, boss](Scene& scene, Transform* parent) -> GameObject& {
                GameObject& root = scene.CreateObject(look.name, parent);
                auto& location = root.AddComponent<Location>();
                location.enemyPrefabs = enemies;
                location.bossPrefab = boss;
                location.range = look.spawnRange;
                location.interval = look.spawnInterval;
                const Template obstacle = Obstacle(look);
                for (int i = 0; i < 9; ++i) {
                    // All nine tiles start at the location's origin; this builder gives them no
                    // layout.
                    GameObject& object =
                        Child(scene, "Tile" + std::to_string(i), root.transform(), {0, 0, 0});
                    auto& tile = object.AddComponent<Tile>();
                    tile.prefab = obstacle;
                    tile.grid = look.obstacleGrid;
                    tile.depths = look.obstacleDepths;
                    // Clear bands along the centre lines, widening layer by layer, so the layers
                    // of four obstacles spread over each quadrant instead of clumping.
                    tile.offsets = look.obstacleOffsets;
                    // The size comes from the Location just added, so the ground follows its
                    // tileSize.
                    Ground(scene, object.transform(), location.tileSize, look);
                    location.tiles.push_back(&tile);
                }
                Scenery(scene, location, look);
                return root;
            }};
}

// Builds the list anew from the current tables on each call, so templates from an earlier call
// keep the values they were made with.
std::vector<Template> LocationTemplates::All() {
    std::vector<Template> all;
    for (const LocationLook& look : ContentTables::Current().locations)
        all.push_back(Of(look));
    return all;
}

}  // namespace cf
