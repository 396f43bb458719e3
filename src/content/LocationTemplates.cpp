#include "content/LocationTemplates.h"

#include <cmath>
#include <functional>
#include <string>

#include <glm/vec4.hpp>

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

using Builder = std::function<void(Scene&, GameObject&)>;

struct Look {
    std::string name;
    glm::vec4 ground;
    glm::vec4 obstacle;
    Builder obstacleShape;  // meshes and collider on the obstacle's root
    std::vector<Template> enemies;
    Template boss;
};

GameObject& Child(Scene& scene, const std::string& name, Transform& parent, glm::vec3 position,
                  glm::vec3 scale = glm::vec3(1)) {
    GameObject& object = scene.CreateObject(name, &parent);
    object.transform().SetLocalPosition(position);
    object.transform().SetLocalScale(scale);
    return object;
}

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

// Obstacles are plain solid scenery: creatures bump into them and walk around.
Template Obstacle(const Look& look) {
    const std::string name = look.name + "Obstacle";
    return {name, 0, [name, look](Scene& scene, Transform* parent) -> GameObject& {
                GameObject& root = scene.CreateObject(name, parent);
                root.layer = Layers::Obstacle;
                look.obstacleShape(scene, root);
                return root;
            }};
}

void Boulder(Scene& scene, GameObject& root, glm::vec4 color) {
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
    shard.transform().SetLocalRotation(Maths::AngleAxis(-18, {0, 0, 1}));
    Mesh(shard, MeshKind::Cone, Shade(color, 1.2f));
}

// The tile's ground: a quad lying face up on y = 0, which the renderer draws as its patterned
// ground in the tile's colour.
void Ground(Scene& scene, Transform& tile, float size, const Look& look) {
    GameObject& plane = Child(scene, "Ground", tile, {0, 0, 0}, {size, size, 1});
    // The quad faces -Z; a quarter turn about X lays it face up.
    plane.transform().SetLocalEulerAngles({90, 0, 0});
    Mesh(plane, MeshKind::Quad, look.ground, false);
}

// Low mounds far out under the fog, following the player in jumps: the horizon never runs out.
void Scenery(Scene& scene, Location& location, const Look& look) {
    GameObject& layers = Child(scene, "Layers", location.transform(), {0, 0, 0});
    constexpr int mounds = 10;
    for (int k = 0; k < mounds; ++k) {
        const float angle = 360.0f * static_cast<float>(k) / mounds * Maths::deg2Rad;
        const float distance = 140.0f + 25.0f * static_cast<float>(k % 3);
        Mesh(Child(scene, "Mound", layers.transform(),
                   {distance * std::sin(angle), -3, distance * std::cos(angle)}, {46, 14, 38}),
             MeshKind::Sphere, Shade(look.ground, 0.85f), false);
    }
    location.layers = &layers.transform();
}

Template Of(Look look) {
    const std::string id = look.name;
    return {id, 0, [look = std::move(look)](Scene& scene, Transform* parent) -> GameObject& {
                GameObject& root = scene.CreateObject(look.name, parent);
                auto& location = root.AddComponent<Location>();
                location.enemyPrefabs = look.enemies;
                location.bossPrefab = look.boss;
                const Template obstacle = Obstacle(look);
                for (int i = 0; i < 9; ++i) {
                    GameObject& object =
                        Child(scene, "Tile" + std::to_string(i), root.transform(), {0, 0, 0});
                    auto& tile = object.AddComponent<Tile>();
                    tile.prefab = obstacle;
                    tile.grid = {{1, 0, 1}, {1, 0, -1}, {-1, 0, 1}, {-1, 0, -1}};
                    tile.depths = {0, 0, 0};
                    // Clear bands along the centre lines, widening layer by layer, so the three
                    // layers of four obstacles spread over each quadrant instead of clumping. No
                    // offset passes half a quadrant (15): the band would turn inside out and pin
                    // every obstacle of the layer to one line.
                    tile.offsets = {{4, 4}, {12, 6}, {6, 12}};
                    Ground(scene, object.transform(), location.tileSize, look);
                    location.tiles.push_back(&tile);
                }
                Scenery(scene, location, look);
                return root;
            }};
}

}  // namespace

Template LocationTemplates::Meadow() {
    const glm::vec4 stone{0.36f, 0.47f, 0.33f, 1};
    return Of({"Meadow",
               {0.52f, 0.68f, 0.42f, 1},
               stone,
               [stone](Scene& scene, GameObject& root) { Boulder(scene, root, stone); },
               {EnemyTemplates::Runner(), EnemyTemplates::Crawler(), EnemyTemplates::Darter(),
                EnemyTemplates::Archer(), EnemyTemplates::Brute(), EnemyTemplates::Hive()},
               EnemyTemplates::MeadowBoss()});
}

Template LocationTemplates::Sand() {
    const glm::vec4 cactus{0.55f, 0.5f, 0.3f, 1};
    return Of({"Sand",
               {0.86f, 0.76f, 0.54f, 1},
               cactus,
               [cactus](Scene& scene, GameObject& root) { Cactus(scene, root, cactus); },
               {EnemyTemplates::Runner(), EnemyTemplates::Darter(), EnemyTemplates::Archer(),
                EnemyTemplates::Crawler(), EnemyTemplates::Hive(), EnemyTemplates::Brute()},
               EnemyTemplates::SandBoss()});
}

Template LocationTemplates::Ice() {
    const glm::vec4 ice{0.52f, 0.63f, 0.74f, 1};
    return Of({"Ice",
               {0.74f, 0.81f, 0.86f, 1},
               ice,
               [ice](Scene& scene, GameObject& root) { Crystal(scene, root, ice); },
               {EnemyTemplates::Runner(), EnemyTemplates::Archer(), EnemyTemplates::Crawler(),
                EnemyTemplates::Brute(), EnemyTemplates::Darter(), EnemyTemplates::Hive()},
               EnemyTemplates::IceBoss()});
}

std::vector<Template> LocationTemplates::All() {
    return {Meadow(), Sand(), Ice()};
}

}  // namespace cf
