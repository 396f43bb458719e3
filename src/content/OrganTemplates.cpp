#include "content/OrganTemplates.h"

#include <string>
#include <vector>

#include "content/ContentTables.h"
#include "content/SwordTemplate.h"
#include "content/WeaponTemplates.h"
#include "creatures/Move.h"
#include "creatures/Organ.h"
#include "creatures/Spin.h"
#include "creatures/Turn.h"
#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/core/Scene.h"
#include "engine/feedback/MeshRenderer.h"

namespace cf {

namespace {

// Frames of a spinning part's loop: one turn a second at 60 frames per second.
constexpr int spinFrames = 60;

// One mesh of an organ's model. Side organs sit where a neighbouring cell would, facing away
// from their cell along +z, so their cell's surface is 0.45 behind them; top organs sit on the
// cell's crown. Angles are Euler degrees.
struct Part {
    MeshKind mesh;
    glm::vec3 position{0};
    glm::vec3 angles{0};
    glm::vec3 scale{1};
    glm::vec4 color{1};
    // Spins about this axis of its parent, one turn a second, in step with the game's frames.
    glm::vec3 spinAxis{0};
};

// The model is the first part; the others hang under it and move with it. Weapons animate the
// model's transform, and the sword and the shield set its scale outright, so their first part
// keeps scale 1 and every first part keeps a uniform one.
struct Look {
    Part model;
    std::vector<Part> parts;
};

constexpr glm::vec4 steel{0.85f, 0.88f, 0.92f, 1};
constexpr glm::vec4 gold{1.0f, 0.8f, 0.3f, 1};
constexpr glm::vec4 wood{0.62f, 0.42f, 0.22f, 1};
constexpr glm::vec4 royal{0.25f, 0.45f, 0.95f, 1};
constexpr glm::vec4 cyan{0.35f, 0.95f, 1.0f, 1};
constexpr glm::vec4 yellow{1.0f, 0.92f, 0.25f, 1};
constexpr glm::vec4 iron{0.25f, 0.27f, 0.32f, 1};
constexpr glm::vec4 orange{1.0f, 0.55f, 0.15f, 1};
constexpr glm::vec4 violet{0.62f, 0.4f, 0.95f, 1};
constexpr glm::vec4 leaf{0.35f, 0.8f, 0.3f, 1};
constexpr glm::vec4 ember{0.85f, 0.2f, 0.15f, 1};
constexpr glm::vec4 white{0.97f, 0.97f, 0.97f, 1};

Look LookOf(UpgradeType type) {
    // A turn of 90 degrees about x lays a mesh's +y along the organ's +z.
    const glm::vec3 outward{90, 0, 0};
    switch (type) {
        case UpgradeType::Sword:
        case UpgradeType::Bow:
        case UpgradeType::Shield:
        case UpgradeType::Electro:
        case UpgradeType::Cannon:
            // Weapons have templates of their own, with their volumes and shot points.
            break;
        case UpgradeType::Move:
            // A nozzle: its wide end faces away from the body.
            return {{MeshKind::Cone, {0, 0.05f, -0.05f}, {-90, 0, 0}, glm::vec3(0.7f), orange},
                    {{MeshKind::Sphere, {0, -0.55f, 0}, {}, glm::vec3(0.5f), yellow}}};
        case UpgradeType::Turn:
            // A wheel on the flank, its axle pointing away from the body.
            return {{MeshKind::Torus, {0, 0.1f, 0}, outward, glm::vec3(0.8f), violet, {0, 0, 1}},
                    {{MeshKind::Sphere, {0, 0, 0}, {}, glm::vec3(0.3f), white},
                     {MeshKind::Box, {0, 0, 0}, {}, {0.9f, 0.08f, 0.08f}, violet}}};
        case UpgradeType::SwordLength:
            return {{MeshKind::Blade, {0, 0.25f, 0}, {}, glm::vec3(0.5f), steel},
                    {{MeshKind::Box, {0, -0.45f, 0}, {}, {0.55f, 0.08f, 0.16f}, gold}}};
        case UpgradeType::ShieldWidth:
            return {{MeshKind::Torus, {0, 0.08f, 0}, {}, glm::vec3(0.5f), gold},
                    {{MeshKind::Cylinder, {0, 0, 0}, {}, {0.85f, 0.05f, 0.85f}, royal}}};
        case UpgradeType::MultiShot:
            return {{MeshKind::Sphere, {0, 0.08f, 0}, {}, glm::vec3(0.25f), wood},
                    {{MeshKind::Cone, {0, 1.2f, 0}, {}, {0.6f, 1.4f, 0.6f}, leaf},
                     {MeshKind::Cone, {0.9f, 1.0f, 0}, {0, 0, -30}, {0.6f, 1.4f, 0.6f}, leaf},
                     {MeshKind::Cone, {-0.9f, 1.0f, 0}, {0, 0, 30}, {0.6f, 1.4f, 0.6f}, leaf}}};
        case UpgradeType::ThroughShot:
            return {{MeshKind::Torus, {0, 0.2f, 0}, outward, glm::vec3(0.4f), leaf},
                    {{MeshKind::Cone, {0, 0, 0.2f}, outward, {0.35f, 1.3f, 0.35f}, steel}}};
        case UpgradeType::MultiShock:
            return {{MeshKind::Sphere, {0, 0.15f, 0}, {}, glm::vec3(0.3f), cyan},
                    {{MeshKind::Torus, {0, 0, 0}, {}, glm::vec3(2.0f), yellow},
                     {MeshKind::Sphere, {0, 1.0f, 0}, {}, glm::vec3(0.7f), cyan}}};
        case UpgradeType::ExplosionRadius:
            return {{MeshKind::Sphere, {0, 0.15f, 0}, {}, glm::vec3(0.35f), ember},
                    {{MeshKind::Cylinder, {0, 0.6f, 0}, {}, {0.15f, 0.2f, 0.15f}, iron},
                     {MeshKind::Torus, {0, -0.2f, 0}, {}, glm::vec3(2.2f), orange}}};
    }
    return {{MeshKind::Sphere}, {}};
}

MeshRenderer& Build(Scene& scene, const Part& part, Transform& parent, const std::string& name) {
    GameObject& object = scene.CreateObject(name, &parent);
    Transform& place = object.transform();
    place.SetLocalPosition(part.position);
    place.SetLocalRotation(Maths::Euler(part.angles));
    place.SetLocalScale(part.scale);
    auto& mesh = object.AddComponent<MeshRenderer>();
    mesh.mesh = part.mesh;
    mesh.color = part.color;
    if (part.spinAxis != glm::vec3(0)) {
        auto& spin = object.AddComponent<Spin>();
        spin.frames = spinFrames;
        for (int k = 0; k < spinFrames; ++k) {
            const float angle = 360.0f * static_cast<float>(k) / static_cast<float>(spinFrames);
            spin.rotations.push_back(Maths::AngleAxis(angle, part.spinAxis) *
                                     place.localRotation());
        }
    }
    return mesh;
}

Organ& AddOrgan(GameObject& root, UpgradeType type, const OrganValues& values) {
    switch (type) {
        case UpgradeType::Move: {
            auto& move = root.AddComponent<cf::Move>();
            move.speed = values.moveSpeed;
            // Its nozzle is drawn to push the body along from behind.
            move.forwardDot = values.moveForwardDot;
            return move;
        }
        case UpgradeType::Turn: {
            auto& turn = root.AddComponent<cf::Turn>();
            turn.speed = values.turnSpeed;
            // Its wheel is drawn for a flank.
            turn.forwardDot = values.turnForwardDot;
            return turn;
        }
        default:
            return root.AddComponent<Organ>();
    }
}

GameObject& BuildOrgan(Scene& scene, Transform* parent, UpgradeType type,
                       const OrganValues& values) {
    GameObject& root = scene.CreateObject(std::string(NameOf(type)), parent);
    Organ& organ = AddOrgan(root, type, values);
    organ.type = type;
    organ.onTop = Organ::Strengthens(type).has_value();
    const Look look = LookOf(type);
    organ.model = &Build(scene, look.model, root.transform(), "Model");
    int index = 0;
    for (const Part& part : look.parts)
        Build(scene, part, organ.model->transform(), "Part" + std::to_string(index++));
    return root;
}

}  // namespace

Template OrganTemplates::Of(UpgradeType type) {
    switch (type) {
        case UpgradeType::Sword:
            return SwordTemplate::Build();
        case UpgradeType::Bow:
            return WeaponTemplates::Bow();
        case UpgradeType::Shield:
            return WeaponTemplates::Shield();
        case UpgradeType::Electro:
            return WeaponTemplates::Electro();
        case UpgradeType::Cannon:
            return WeaponTemplates::Cannon();
        default:
            break;
    }
    const OrganValues values = ContentTables::Current().organs;
    return {std::string(NameOf(type)), values.organStock,
            [type, values](Scene& scene, Transform* parent) -> GameObject& {
                return BuildOrgan(scene, parent, type, values);
            }};
}

std::vector<Template> OrganTemplates::All() {
    std::vector<Template> all;
    for (int i = 0; i < upgradeTypeCount; ++i)
        all.push_back(Of(static_cast<UpgradeType>(i)));
    return all;
}

}  // namespace cf
