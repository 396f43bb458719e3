/*
 * Makes the templates of the arrow, enemy arrow, lightning and grenade. Each is an id, a stock and
 * a lambda that builds one shot: a root on its collision layer, the shot's own component, a
 * trigger volume and a trail on that root, and mesh children. The component gets pointers to the
 * volume and the trail, which both start off. Table values are read when a template is made and
 * copied into its lambda, so later changes to the tables don't reach templates already made.
 */
#include "content/ProjectileTemplates.h"

#include <string>

#include <glm/vec4.hpp>

#include "content/ContentTables.h"
#include "content/EffectTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/core/Scene.h"
#include "engine/feedback/MeshRenderer.h"
#include "engine/feedback/TrailRenderer.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/SphereCollider.h"
#include "organs/Arrow.h"
#include "organs/Grenade.h"
#include "organs/Lightning.h"

namespace cf {

namespace {

// bone, steel and leaf colour the player's arrow, soot and blood the archers', spark the
// lightning, shell and fuse the grenade. The trails' settings come from the tables instead.
constexpr glm::vec4 bone{0.96f, 0.95f, 0.9f, 1};
constexpr glm::vec4 steel{0.8f, 0.84f, 0.9f, 1};
constexpr glm::vec4 leaf{0.35f, 0.8f, 0.3f, 1};
constexpr glm::vec4 soot{0.28f, 0.12f, 0.1f, 1};
constexpr glm::vec4 blood{0.85f, 0.15f, 0.12f, 1};
constexpr glm::vec4 spark{0.85f, 1.0f, 1.0f, 1};
constexpr glm::vec4 shell{0.22f, 0.22f, 0.27f, 1};
constexpr glm::vec4 fuse{1.0f, 0.6f, 0.15f, 1};

// A turn of 90 degrees about x lays a mesh's +y along the shot's +z, its flight direction.
constexpr glm::vec3 along{90, 0, 0};

// The layer is set on the root because the volume is added there; the mesh children carry no
// collider.
GameObject& Root(Scene& scene, Transform* parent, const std::string& name, int layer) {
    GameObject& root = scene.CreateObject(name, parent);
    root.layer = layer;
    return root;
}

// Each mesh gets a child of its own, so its turn and uneven scale bend neither the root's volume
// nor its trail.
void Mesh(Scene& scene, Transform& parent, MeshKind kind, glm::vec3 position, glm::vec3 angles,
          glm::vec3 scale, glm::vec4 color, bool shadow = false) {
    GameObject& object = scene.CreateObject("Mesh", &parent);
    object.transform().SetLocalPosition(position);
    object.transform().SetLocalRotation(Maths::Euler(angles));
    object.transform().SetLocalScale(scale);
    auto& mesh = object.AddComponent<MeshRenderer>();
    mesh.mesh = kind;
    mesh.color = color;
    mesh.castShadows = shadow;
}

// Its time is also how long the shot takes to shrink away when it ends.
TrailRenderer& Trail(GameObject& root, const TrailValues& streak) {
    auto& trail = root.AddComponent<TrailRenderer>();
    EffectTemplates::Tune(trail, streak);
    // Comes after Tune, so the trail ends up off whatever Tune has set.
    trail.emitting = false;
    return trail;
}

// Waits switched off: the weapon switches it on when it fires.
template <class C>
C& Volume(GameObject& root) {
    // C needs an isTrigger flag and SetEnabled. The caller sets the shape's sizes on the returned
    // reference.
    auto& volume = root.AddComponent<C>();
    volume.isTrigger = true;
    volume.SetEnabled(false);
    return volume;
}

// Holds what differs between the two arrows. Both callers fill it by position, so the order of the
// fields matters: range, speed, radius and length are four floats in a row, and swapping two of
// them would still compile.
struct ArrowLook {
    std::string id;
    int stock;
    int damage;
    Team team;
    int layer;
    float range;
    float speed;
    float radius;
    float length;
    glm::vec4 shaft;
    glm::vec4 tip;
    glm::vec4 fletching;
    TrailValues streak;
};

Template ArrowOf(ArrowLook look) {
    // The id and stock are copied out first, because look is moved into the lambda in the same
    // list that needs them.
    const std::string id = look.id;
    const int stock = look.stock;
    return {
        id, stock, [look = std::move(look)](Scene& scene, Transform* parent) -> GameObject& {
            GameObject& root = Root(scene, parent, look.id, look.layer);
            auto& arrow = root.AddComponent<cf::Arrow>();
            arrow.team = look.team;
            arrow.damage = look.damage;
            arrow.range = look.range;
            arrow.speed = look.speed;
            auto& volume = Volume<CapsuleCollider>(root);
            // The capsule lies along z, the flight direction, so height runs from tail to tip.
            volume.direction = CapsuleCollider::AxisZ;
            volume.radius = look.radius;
            volume.height = look.length;
            arrow.coll = &volume;
            arrow.trail = &Trail(root, look.streak);
            Transform& at = root.transform();
            // Shaft, tip and fletching sit at 0, 0.42 and -0.3 along the flight. Their sizes are
            // fixed, so a new radius or length in the tables changes what the arrow hits but not
            // how it looks.
            Mesh(scene, at, MeshKind::Cylinder, {0, 0, 0}, along, {0.06f, 0.35f, 0.06f},
                 look.shaft);
            Mesh(scene, at, MeshKind::Cone, {0, 0, 0.42f}, along, {0.13f, 0.2f, 0.13f}, look.tip);
            Mesh(scene, at, MeshKind::Box, {0, 0, -0.3f}, {}, {0.18f, 0.02f, 0.14f},
                 look.fletching);
            return root;
        }};
}

}  // namespace

Template ProjectileTemplates::Arrow() {
    // A player's bow fires a volley every second at most; each arrow is out for under 2 s.
    const ContentTables& tables = ContentTables::Current();
    // A reference is enough here, since ArrowLook copies each value before this function returns.
    const OrganValues& values = tables.organs;
    return ArrowOf({"Arrow", values.arrowStock, values.arrowDamage, Team::Player,
                    Layers::PlayerWeapon, values.arrowRange, values.arrowSpeed, values.arrowRadius,
                    values.arrowLength, bone, steel, leaf, tables.effects.arrowTrail});
}

Template ProjectileTemplates::EnemyArrow() {
    // 10 units a second over 15: an archer's arrow is in the air for 1.5 s.
    const ContentTables& tables = ContentTables::Current();
    const OrganValues& values = tables.organs;
    // Shares the player's arrow model and differs in team, layer, numbers and colours. blood is
    // passed twice, for the tip and for the fletching.
    return ArrowOf({"EnemyArrow", values.enemyArrowStock, values.enemyArrowDamage, Team::Enemy,
                    Layers::EnemyProjectile, values.enemyArrowRange, values.enemyArrowSpeed,
                    values.enemyArrowRadius, values.enemyArrowLength, soot, blood, blood,
                    tables.effects.enemyArrowTrail});
}

Template ProjectileTemplates::Lightning() {
    // Copies, not references: the lambda runs after this function has returned and keeps its own
    // values.
    const OrganValues values = ContentTables::Current().organs;
    const TrailValues streak = ContentTables::Current().effects.lightningTrail;
    return {
        "Lightning", values.lightningStock,
        [values, streak](Scene& scene, Transform* parent) -> GameObject& {
            GameObject& root = Root(scene, parent, "Lightning", Layers::PlayerWeapon);
            // Inside a member of ProjectileTemplates the bare name Lightning finds the function,
            // so the component needs cf::. The same goes for Grenade below.
            auto& bolt = root.AddComponent<cf::Lightning>();
            bolt.team = Team::Player;
            bolt.damage = values.lightningDamage;
            bolt.chains = values.lightningChains;
            auto& volume = Volume<SphereCollider>(root);
            volume.radius = values.lightningRadius;
            bolt.coll = &volume;
            bolt.trail = &Trail(root, streak);
            // The ball's scale is fixed and doesn't follow lightningRadius.
            Mesh(scene, root.transform(), MeshKind::Sphere, {0, 0, 0}, {}, glm::vec3(0.35f), spark);
            return root;
        }};
}

Template ProjectileTemplates::Grenade() {
    const OrganValues values = ContentTables::Current().organs;
    // Used only to copy the three values below; the lambda captures those and not the whole
    // EffectValues.
    const EffectValues& effects = ContentTables::Current().effects;
    const TrailValues streak = effects.grenadeTrail;
    const glm::vec4 fireColor = effects.fireColor;
    const float fireGlow = effects.fireGlow;
    return {"Grenade", values.grenadeStock,
            [values, streak, fireColor, fireGlow](Scene& scene, Transform* parent) -> GameObject& {
                GameObject& root = Root(scene, parent, "Grenade", Layers::PlayerWeapon);
                auto& grenade = root.AddComponent<cf::Grenade>();
                grenade.team = Team::Player;
                grenade.damage = values.grenadeDamage;
                grenade.jumpPower = values.grenadeJumpPower;
                grenade.fireColor = fireColor;
                grenade.fireGlow = fireGlow;
                // The blast is this volume swelling with the grenade.
                auto& volume = Volume<SphereCollider>(root);
                volume.radius = values.grenadeRadius;
                grenade.coll = &volume;
                grenade.trail = &Trail(root, streak);
                Transform& at = root.transform();
                // Its shadow shows where the lob comes down.
                Mesh(scene, at, MeshKind::Sphere, {0, 0, 0}, {}, glm::vec3(0.6f), shell, true);
                // Sits 0.3 above the shell's centre, half the shell's scale of 0.6, and casts no
                // shadow of its own.
                Mesh(scene, at, MeshKind::Sphere, {0, 0.3f, 0}, {}, glm::vec3(0.18f), fuse);
                return root;
            }};
}

// The tables are read during this call, not when a shot is built, so they must hold their final
// values by then.
std::vector<Template> ProjectileTemplates::All() {
    return {Arrow(), EnemyArrow(), Lightning(), Grenade()};
}

}  // namespace cf
