/*
 * Builds the ranged and guarding weapons out of simple meshes. Each template carries a function
 * with its own copy of the organ values, which creates a root, arms it with the weapon component,
 * hangs an animated model under it and gives the weapon pointers to the parts it works with.
 * Details such as plates, barrels and launch points are children of the model, so they follow its
 * movement. The archer's bow shares the arming and modelling helpers but is built at once on a
 * living enemy and registered with it, not wrapped in a template.
 */
#include "content/WeaponTemplates.h"

#include <algorithm>
#include <string>

#include <glm/vec4.hpp>

#include "content/ContentTables.h"
#include "content/ProjectileTemplates.h"
#include "creatures/Creature.h"
#include "creatures/Spin.h"
#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/core/Scene.h"
#include "engine/feedback/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "flow/Data.h"
#include "interface/UpgradeType.h"
#include "organs/Bow.h"
#include "organs/Cannon.h"
#include "organs/Damage.h"
#include "organs/Electro.h"
#include "organs/EnemyBow.h"
#include "organs/Shield.h"
#include "organs/Sight.h"

namespace cf {

namespace {

constexpr glm::vec4 wood{0.62f, 0.42f, 0.22f, 1};
constexpr glm::vec4 white{0.97f, 0.97f, 0.97f, 1};
constexpr glm::vec4 leaf{0.35f, 0.8f, 0.3f, 1};
constexpr glm::vec4 royal{0.25f, 0.45f, 0.95f, 1};
constexpr glm::vec4 deepBlue{0.12f, 0.22f, 0.55f, 1};
constexpr glm::vec4 gold{1.0f, 0.8f, 0.3f, 1};
constexpr glm::vec4 cyan{0.35f, 0.95f, 1.0f, 1};
constexpr glm::vec4 yellow{1.0f, 0.92f, 0.25f, 1};
constexpr glm::vec4 iron{0.25f, 0.27f, 0.32f, 1};
constexpr glm::vec4 orange{1.0f, 0.55f, 0.15f, 1};
constexpr glm::vec4 darkWood{0.36f, 0.17f, 0.1f, 1};
constexpr glm::vec4 bone{0.85f, 0.8f, 0.7f, 1};

// Copies made when the pool starts; a body rarely carries more of one kind.
// Frames of the electro ring's loop: one turn a second at 60 frames per second.
constexpr int spinFrames = 60;
// A turn of 90 degrees about x lays a mesh's +y along the organ's +z.
constexpr glm::vec3 outward{90, 0, 0};

// Position, angles in degrees and scale are all relative to the parent, so a scaled parent also
// scales the offsets of what hangs under it.
GameObject& Child(Scene& scene, const std::string& name, Transform& parent, glm::vec3 position,
                  glm::vec3 angles = glm::vec3(0), glm::vec3 scale = glm::vec3(1)) {
    GameObject& object = scene.CreateObject(name, &parent);
    object.transform().SetLocalPosition(position);
    object.transform().SetLocalRotation(Maths::Euler(angles));
    object.transform().SetLocalScale(scale);
    return object;
}

MeshRenderer& Mesh(Scene& scene, const std::string& name, Transform& parent, MeshKind kind,
                   glm::vec3 position, glm::vec3 angles, glm::vec3 scale, glm::vec4 color) {
    auto& mesh = Child(scene, name, parent, position, angles, scale).AddComponent<MeshRenderer>();
    mesh.mesh = kind;
    mesh.color = color;
    return mesh;
}

// The model every weapon animates: at rest at scale 1 and zero rotation.
MeshRenderer& Model(Scene& scene, Transform& root, MeshKind kind, glm::vec3 position,
                    glm::vec4 color) {
    return Mesh(scene, "Model", root, kind, position, {}, glm::vec3(1), color);
}

// Sets what the weapon kinds here have in common. It returns the concrete type, so callers can go
// on to fill fields that only their kind has.
template <class W>
W& Armed(GameObject& root, UpgradeType type) {
    auto& weapon = root.AddComponent<W>();
    weapon.type = type;
    weapon.onTop = false;
    weapon.forwardDot = 1;
    return weapon;
}

// Kept apart from Armed because the shield takes no aim values and sets its cooldown itself.
template <class W>
void Aim(W& weapon, const AimValues& aim) {
    weapon.cooldown = aim.cooldown;
    weapon.range = aim.range;
    weapon.incidence = aim.incidence;
}

// Fills one full turn of rotations for the object, starting from its present pose. Call it after
// the object's local rotation is set, since that pose is read once and built into every frame.
void Spinning(GameObject& object, glm::vec3 axis) {
    auto& spin = object.AddComponent<Spin>();
    spin.frames = spinFrames;
    const glm::quat rest = object.transform().localRotation();
    for (int k = 0; k < spinFrames; ++k) {
        // Steps of 6 degrees: 0, 6, 12 up to 354. The 360 is left out because it would repeat
        // frame 0 when the loop starts again.
        const float angle = 360.0f * static_cast<float>(k) / static_cast<float>(spinFrames);
        // The rest pose applies first and the turn second, so the axis is the parent's, not the
        // object's own. A tilted ring therefore has its tilt carried round and wobbles; the other
        // order would spin it within its own plane.
        spin.rotations.push_back(Maths::AngleAxis(angle, axis) * rest);
    }
}

// A flat ring for a frame, a string across it and a grip at the back; the shot point sits in the
// middle, where the nocked arrow lies along the organ's forward axis.
Transform& BowModel(Scene& scene, Bow& bow, Transform& root, glm::vec4 frame, glm::vec4 string,
                    glm::vec4 grip) {
    // The frame is the model itself, and the string, grip and shot point are its children, so they
    // move along when the weapon animates the model.
    MeshRenderer& model = Model(scene, root, MeshKind::Torus, {0, 0.1f, 0}, frame);
    bow.model = &model;
    Transform& at = model.transform();
    Mesh(scene, "String", at, MeshKind::Box, {0, 0, -0.12f}, {}, {0.9f, 0.025f, 0.025f}, string);
    Mesh(scene, "Grip", at, MeshKind::Box, {0, 0, -0.42f}, {}, {0.22f, 0.12f, 0.12f}, grip);
    // Slightly ahead of the middle on +z, while the string at -0.12 and the grip at -0.42 lie
    // behind it.
    bow.shotPoint = &Child(scene, "ShotPoint", at, {0, 0, 0.05f}).transform();
    return at;
}

}  // namespace

Template WeaponTemplates::Bow() {
    // Read when the template is made and then copied into the function. Copies built later use
    // these numbers even if the current tables have changed by then.
    const OrganValues values = ContentTables::Current().organs;
    return {"Bow", values.weaponStock, [values](Scene& scene, Transform* parent) -> GameObject& {
                GameObject& root = scene.CreateObject("Bow", parent);
                // The cf:: is needed: inside this class the plain name Bow means the method.
                auto& bow = Armed<cf::Bow>(root, UpgradeType::Bow);
                Aim(bow, values.bow);
                bow.dt = values.bowShotDelay;
                bow.multiShot = 0;
                bow.throughShot = 0;
                // Evaluated for each bow as it is built, not when the template is made.
                bow.arrowPrefab = ProjectileTemplates::Arrow();
                BowModel(scene, bow, root.transform(), wood, white, leaf);
                return root;
            }};
}

Template WeaponTemplates::Shield() {
    const OrganValues values = ContentTables::Current().organs;
    return {"Shield", values.weaponStock, [values](Scene& scene, Transform* parent) -> GameObject& {
                GameObject& root = scene.CreateObject("Shield", parent);
                auto& shield = Armed<cf::Shield>(root, UpgradeType::Shield);
                // The shield has no Aim call, so its range and incidence keep the component's own
                // defaults.
                shield.force = values.shieldForce;
                shield.cooldown = values.shieldCooldown;
                shield.shieldWidth = 0;
                MeshRenderer& model =
                    Model(scene, root.transform(), MeshKind::Quad, {0, 0.15f, 0}, deepBlue);
                shield.model = &model;
                Transform& at = model.transform();
                // The cylinder is flattened to 0.04 along its y axis and then turned, so its round
                // face looks along +z and the thin side gives the plate its depth.
                Mesh(scene, "Plate", at, MeshKind::Cylinder, {0, 0, 0.04f}, outward,
                     {0.9f, 0.04f, 0.9f}, royal);
                Mesh(scene, "Boss", at, MeshKind::Sphere, {0, 0, 0.1f}, {}, glm::vec3(0.25f), gold);
                // In front of the plate and as wide as it, so it widens with the width level;
                // what touches it meets the shield before it reaches the body behind.
                GameObject& guard = Child(scene, "Guard", at, {0, 0, 0});
                guard.layer = Layers::PlayerShield;
                auto& volume = guard.AddComponent<BoxCollider>();
                volume.isTrigger = true;
                volume.size = values.shieldGuardSize;
                volume.center = values.shieldGuardCenter;
                // Ties contacts of the guard volume to this shield. The component sits on the
                // guard object, next to the collider, and not on the root.
                guard.AddComponent<Damage>().weapon = &shield;
                shield.coll = &volume;
                return root;
            }};
}

Template WeaponTemplates::Electro() {
    const OrganValues values = ContentTables::Current().organs;
    return {
        "Electro", values.weaponStock, [values](Scene& scene, Transform* parent) -> GameObject& {
            GameObject& root = scene.CreateObject("Electro", parent);
            auto& electro = Armed<cf::Electro>(root, UpgradeType::Electro);
            Aim(electro, values.electro);
            electro.maxBounces = 0;
            MeshRenderer& model = Model(scene, root.transform(), MeshKind::Cone, {0, 0, 0}, cyan);
            electro.model = &model;
            Transform& at = model.transform();
            Mesh(scene, "Ball", at, MeshKind::Sphere, {0, 0.55f, 0}, {}, glm::vec3(0.32f), white);
            // The 20 degree tilt must be in place before Spinning reads it; with a level ring, a
            // turn about y would hardly show.
            MeshRenderer& ring = Mesh(scene, "Ring", at, MeshKind::Torus, {0, 0.05f, 0}, {20, 0, 0},
                                      glm::vec3(1.3f), yellow);
            Spinning(ring.gameObject(), {0, 1, 0});
            // The same spot as the centre of the ball, so the two offsets should change together.
            electro.parentPos = &Child(scene, "ParentPos", at, {0, 0.55f, 0}).transform();
            return root;
        }};
}

Template WeaponTemplates::Cannon() {
    const OrganValues values = ContentTables::Current().organs;
    return {"Cannon", values.weaponStock, [values](Scene& scene, Transform* parent) -> GameObject& {
                GameObject& root = scene.CreateObject("Cannon", parent);
                auto& cannon = Armed<cf::Cannon>(root, UpgradeType::Cannon);
                Aim(cannon, values.cannon);
                cannon.explosionRadiusRate = 0;
                MeshRenderer& model =
                    Model(scene, root.transform(), MeshKind::Sphere, {0, -0.05f, -0.05f}, iron);
                cannon.model = &model;
                Transform& at = model.transform();
                // Raised 45 degrees towards the front: it lobs rather than shoots.
                Mesh(scene, "Barrel", at, MeshKind::Cylinder, {0, 0.3f, 0.3f}, {45, 0, 0},
                     {0.55f, 0.35f, 0.55f}, iron);
                Mesh(scene, "Muzzle", at, MeshKind::Torus, {0, 0.55f, 0.55f}, {45, 0, 0},
                     glm::vec3(0.6f), orange);
                // In the centre of the muzzle ring; move both together.
                cannon.parentPos = &Child(scene, "ParentPos", at, {0, 0.55f, 0.55f}).transform();
                return root;
            }};
}

EnemyBow& WeaponTemplates::ArmArcher(Scene& scene, Transform& root, Creature& owner,
                                     glm::vec3 position) {
    // Smaller than the player's organs, to go with an enemy's cells.
    GameObject& object = Child(scene, "EnemyBow", root, position, {}, glm::vec3(0.75f));
    auto& bow = Armed<cf::EnemyBow>(object, UpgradeType::Bow);
    // Read from the current tables at the moment of arming, unlike the templates, which keep a
    // copy.
    Aim(bow, ContentTables::Current().organs.enemyBow);
    bow.creature = &owner;
    bow.arrowPrefab = ProjectileTemplates::EnemyArrow();
    // The thorns need the model as their parent, to move with the frame. For side 1 the thorn sits
    // at x = 0.5 and turns -90 degrees about z, which takes its +y to +x; side -1 mirrors this, so
    // both point outwards.
    Transform& model = BowModel(scene, bow, object.transform(), darkWood, bone, darkWood);
    // Thorns on the frame, as on every enemy part.
    for (const float side : {-1.0f, 1.0f})
        Mesh(scene, "Thorn", model, MeshKind::Cone, {0.5f * side, 0, 0}, {0, 0, -90 * side},
             {0.16f, 0.28f, 0.16f}, darkWood);
    // Enters the bow among the owner's organs by pointer. Calling this twice for one creature
    // would give it two bows and two entries.
    owner.organs.push_back(&bow);

    auto& sight = object.AddComponent<Sight>();
    sight.creature = &owner;
    sight.weapon = &bow;
    // The clamp comes before the cast because a negative size would turn into an enormous unsigned
    // number.
    sight.RoomFor(static_cast<size_t>(std::max(Data::size(), 0)));
    return bow;
}

}  // namespace cf
