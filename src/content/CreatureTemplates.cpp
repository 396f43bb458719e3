/*
 * Assembles the player's creature and the cells of its body as object trees, and wraps the two
 * builders in templates. Tuning numbers are read from the running content tables when a builder
 * runs, while looks and layout are mostly constants here. A cell is complete in itself; the
 * creature is built without cells, as an empty Model beside its grid, health bar, sight volume and
 * upgrade burst. The parts find one another through pointers set during the build, such as from
 * Player to Health and from Health to its sliders.
 */
#include "content/CreatureTemplates.h"

#include <cmath>
#include <string>

#include "content/ContentTables.h"
#include "content/EffectTemplates.h"
#include "creatures/Eye.h"
#include "creatures/Health.h"
#include "creatures/Player.h"
#include "creatures/PlayerCell.h"
#include "engine/core/GameObject.h"
#include "engine/core/Grid.h"
#include "engine/core/Maths.h"
#include "engine/core/Scene.h"
#include "engine/feedback/MeshRenderer.h"
#include "engine/feedback/ParticleSystem.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "organs/Detect.h"

namespace cf {

namespace {

// A white eye with a dark pupil on the body's colour.
constexpr glm::vec4 eyeWhite{0.98f, 0.98f, 0.96f, 1};
constexpr glm::vec4 pupil{0.08f, 0.1f, 0.16f, 1};
constexpr glm::vec4 gridTint{0.9f, 1.0f, 0.95f, 0.22f};
constexpr glm::vec4 navy{0.07f, 0.1f, 0.22f, 0.9f};
constexpr glm::vec4 healthGreen{0.3f, 0.88f, 0.45f, 1};
constexpr glm::vec4 healthTrail{0.95f, 0.35f, 0.3f, 1};

// A cell's top place sits on its crown, one radius above its centre.
constexpr float topHeight = 0.5f;
// The build grid's marks reach a little past what the build mode accepts (1.25 × gridRadius).
constexpr int gridRings = 6;
// The health bar hangs under the creature, which the camera keeps near the screen's centre;
// canvas units at the 1080 × 1920 reference.
constexpr glm::vec2 barPosition{0, -230};
constexpr glm::vec2 barSize{260, 40};
// Taken off on all four sides, which leaves each fill 250 × 30 inside the 260 × 40 back.
constexpr float barInset = 5;

GameObject& Child(Scene& scene, const std::string& name, Transform& parent, glm::vec3 position) {
    GameObject& object = scene.CreateObject(name, &parent);
    object.transform().SetLocalPosition(position);
    return object;
}

// The scale serves as the size: Body passes 2 × radius, so a sphere at scale 1 is one unit across
// and a scale of 0.38 gives a radius of 0.19. The renderer is returned so that callers can switch
// its shadows off or keep it in cell.models.
MeshRenderer& Mesh(Scene& scene, const std::string& name, Transform& parent, MeshKind kind,
                   glm::vec3 position, glm::vec3 scale, glm::vec4 color) {
    GameObject& object = Child(scene, name, parent, position);
    object.transform().SetLocalScale(scale);
    auto& mesh = object.AddComponent<MeshRenderer>();
    mesh.mesh = kind;
    mesh.color = color;
    return mesh;
}

RectTransform& Rect(GameObject& object) {
    return object.AddComponent<RectTransform>();
}

// The grid's marks: a faint flat disc on every cell within gridRings of the creature, shown only
// while the body is being drawn.
void GridMarks(Scene& scene, Grid& grid) {
    // The distance test below reads grid.cellSize, so the grid must have its size before this
    // runs.
    for (int row = -gridRings; row <= gridRings; ++row) {
        for (int column = -gridRings; column <= gridRings; ++column) {
            const glm::vec3 at = grid.CellToLocal({column, row});
            // The loops visit a 13 × 13 square of cells, and this cuts it to a disc: with a
            // cellSize of 0.95, marks further than 6 × 0.95 = 5.7 units from the centre are left
            // out.
            if (glm::length(at) > static_cast<float>(gridRings) * grid.cellSize) continue;
            MeshRenderer& mark = Mesh(scene, "Mark", grid.transform(), MeshKind::Cylinder,
                                      at + glm::vec3(0, 0.01f, 0), {0.8f, 0.005f, 0.8f}, gridTint);
            mark.castShadows = false;
        }
    }
}

// Makes one of the two fills that share the bar's area. Its size follows from the parent's rect
// less the inset, so a change to barSize needs no change here.
Slider& Bar(Scene& scene, const std::string& name, Transform& parent, glm::vec4 color) {
    GameObject& object = Child(scene, name, parent, {0, 0, 0});
    Rect(object).Stretch({barInset, barInset}, {barInset, barInset});
    auto& slider = object.AddComponent<Slider>();
    // A display, not a control: disabled sliders are not hit, so touches under the bar still
    // reach the stick.
    slider.SetEnabled(false);
    GameObject& fill = Child(scene, "Fill", object.transform(), {0, 0, 0});
    auto& fillRect = Rect(fill);
    fillRect.Stretch();
    auto& image = fill.AddComponent<Image>();
    image.color = color;
    // Half the fill's height rounds its ends fully: (40 - 2 × 5) × 0.5 = 15, against 20 for the
    // back around it.
    image.cornerRadius = (barSize.y - 2 * barInset) * 0.5f;
    // The rect is handed over before the value is set, so the slider already has its fill when it
    // goes to full.
    slider.fillRect = &fillRect;
    slider.SetValue(1);
    return slider;
}

// All the visible parts hang under Bar, so the one CanvasGroup there covers the back, both sliders
// and the label together. Health sits a level higher, on the canvas object, and reaches them
// through the pointers filled in here.
void HealthBar(Scene& scene, Player& player, Transform& root) {
    GameObject& canvasObject = Child(scene, "Health", root, {0, 0, 0});
    auto& canvas = canvasObject.AddComponent<Canvas>();
    // Under every screen.
    canvas.sortOrder = -10;
    auto& health = canvasObject.AddComponent<Health>();

    GameObject& bar = Child(scene, "Bar", canvasObject.transform(), {0, 0, 0});
    Rect(bar).Place({0.5f, 0.5f}, barPosition, barSize);
    health.group = &bar.AddComponent<CanvasGroup>();
    auto& back = bar.AddComponent<Image>();
    back.color = navy;
    back.cornerRadius = barSize.y * 0.5f;
    // Both sliders cover the same area, so their order as siblings matters: the red trail comes
    // first and the green bar after it.
    health.sliderSlow = &Bar(scene, "SliderSlow", bar.transform(), healthTrail);
    health.slider = &Bar(scene, "Slider", bar.transform(), healthGreen);

    GameObject& labelObject = Child(scene, "Label", bar.transform(), {0, 0, 0});
    Rect(labelObject).Stretch();
    auto& label = labelObject.AddComponent<Text>();
    label.labelName = "health.label";
    label.fontSize = 30;
    label.SetText("0/0");
    health.label = &label;
    player.health = &health;
}

// The pupil lies off the eye's centre, so turning the one transform the cell keeps swings the
// pupil around the white. Its centre is 0.15 forward and its radius 0.08, so it reaches 0.23 and
// stands out of the white, whose radius is 0.19.
void AddEye(Scene& scene, PlayerCell& cell, Transform& root) {
    GameObject& eye = Child(scene, "Eye", root, {0, 0.3f, 0.18f});
    eye.AddComponent<cf::Eye>();
    Mesh(scene, "White", eye.transform(), MeshKind::Sphere, {0, 0, 0}, glm::vec3(0.38f), eyeWhite);
    Mesh(scene, "Pupil", eye.transform(), MeshKind::Sphere, {0, 0.02f, 0.15f}, glm::vec3(0.16f),
         pupil);
    cell.eye = &eye.transform();
}

// The table's cellRadius feeds the cell, its collider and the body's scale, so what is seen and
// what is hit stay the same size: 0.5 gives a sphere one unit across.
GameObject& BuildPlayerCell(Scene& scene, Transform* parent) {
    GameObject& root = scene.CreateObject("PlayerCell", parent);
    root.layer = Layers::PlayerCell;
    auto& cell = root.AddComponent<PlayerCell>();
    const PlayerValues& values = ContentTables::Current().player;
    const glm::vec4 mint = values.cellColor;
    cell.team = Team::Player;
    cell.killColor = mint;
    cell.killSize = values.cellKillSize;
    cell.radius = values.cellRadius;
    root.AddComponent<SphereCollider>().radius = cell.radius;

    Transform& body = root.transform();
    cell.models.push_back(
        &Mesh(scene, "Body", body, MeshKind::Sphere, {0, 0, 0}, glm::vec3(2 * cell.radius), mint));
    AddEye(scene, cell, body);

    cell.top = &Child(scene, "Top", body, {0, topHeight, 0}).transform();
    // Places go round in steps of 60 degrees from +x towards +z: side 0 is at (0.95, 0, 0), side 1
    // at about (0.475, 0, 0.823). The index in cell.sides is therefore also the direction.
    for (int k = 0; k < 6; ++k) {
        const float angle = static_cast<float>(k) * 60.0f * Maths::deg2Rad;
        const float spacing = CreatureTemplates::cellSpacing;
        const glm::vec3 at{spacing * std::cos(angle), 0, spacing * std::sin(angle)};
        cell.sides.push_back(&Child(scene, "Side" + std::to_string(k), body, at).transform());
    }
    return root;
}

// Everything hangs directly on the root that carries the Rigidbody, so it moves along with the
// creature. Model stays empty here.
GameObject& BuildPlayer(Scene& scene, Transform* parent) {
    GameObject& root = scene.CreateObject("Player", parent);
    auto& player = root.AddComponent<Player>();
    const PlayerValues& values = ContentTables::Current().player;
    player.moveSpeed = values.moveSpeed;
    player.turnSpeed = values.turnSpeed;
    player.gridRadius = values.gridRadius;
    player.startLevel = values.startLevel;
    auto& body = root.AddComponent<Rigidbody>();
    body.mass = values.mass;
    player.body = &body;

    player.model = &Child(scene, "Model", root.transform(), {0, 0, 0}).transform();
    GameObject& gridObject = Child(scene, "Grid", root.transform(), {0, 0, 0});
    auto& grid = gridObject.AddComponent<Grid>();
    // The same constant places the cells' sides, so a side place falls on the neighbouring grid
    // cell. It has to be set before GridMarks.
    grid.cellSize = CreatureTemplates::cellSpacing;
    GridMarks(scene, grid);
    player.grid = &grid;

    HealthBar(scene, player, root.transform());

    // What the weapons may aim at: wide enough for the bow's reach from an organ at the body's
    // edge.
    GameObject& sight = Child(scene, "Detect", root.transform(), {0, 0, 0});
    sight.layer = Layers::PlayerDetector;
    auto& volume = sight.AddComponent<SphereCollider>();
    // A trigger on its own layer: the volume is there to notice things, not to block them.
    volume.isTrigger = true;
    volume.radius = values.sightRadius;
    sight.AddComponent<Detect>().creature = &player;

    GameObject& burst = Child(scene, "UpgradeEffect", root.transform(), {0, 0.5f, 0});
    auto& effect = burst.AddComponent<ParticleSystem>();
    effect.name = "upgradeEffect";
    // TuneEffects does not reach this burst when the tables are reloaded; it takes new values when
    // the creature is built again.
    EffectTemplates::Tune(effect, ContentTables::Current().effects.upgrade);
    player.upgradeEffect = &effect;
    return root;
}

}  // namespace

// Within the class, the name PlayerCell means this function and hides the component of that name.
// The builder is a free function, where AddComponent<PlayerCell> still finds the component. The
// stock is read when the template is made, the other values when the builder runs.
Template CreatureTemplates::PlayerCell() {
    return {"PlayerCell", ContentTables::Current().player.cellStock, &BuildPlayerCell};
}

// The game keeps this template as its playerPrefab instead of putting it in the pool's list, hence
// the stock of 0.
Template CreatureTemplates::Player() {
    return {"Player", 0, &BuildPlayer};
}

}  // namespace cf
