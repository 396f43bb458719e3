#include "content/CreatureTemplates.h"

#include <cmath>

#include "creatures/Health.h"
#include "creatures/Player.h"
#include "creatures/PlayerCell.h"
#include "engine/core/GameObject.h"
#include "engine/core/Grid.h"
#include "engine/core/Maths.h"
#include "engine/core/Scene.h"

namespace cf {

namespace {

// A cell's top place sits on its crown, one radius above its centre.
constexpr float topHeight = 0.5f;

GameObject& Child(Scene& scene, const char* name, Transform& parent, glm::vec3 position) {
    GameObject& object = scene.CreateObject(name, &parent);
    object.transform().SetLocalPosition(position);
    return object;
}

}  // namespace

Template CreatureTemplates::PlayerCell() {
    return {
        "PlayerCell", 12, [](Scene& scene, Transform* parent) -> GameObject& {
            GameObject& root = scene.CreateObject("PlayerCell", parent);
            auto& cell = root.AddComponent<cf::PlayerCell>();
            cell.team = Team::Player;
            cell.killColor = {0.36f, 0.86f, 0.74f, 1};
            cell.killSize = 1;
            cell.radius = 0.5f;

            cell.eye = &Child(scene, "Eye", root.transform(), {0, 0.3f, 0.2f}).transform();
            cell.top = &Child(scene, "Top", root.transform(), {0, topHeight, 0}).transform();
            for (int k = 0; k < 6; ++k) {
                const float angle = static_cast<float>(k) * 60.0f * Maths::deg2Rad;
                const glm::vec3 at{cellSpacing * std::cos(angle), 0, cellSpacing * std::sin(angle)};
                const std::string name = "Side" + std::to_string(k);
                cell.sides.push_back(&Child(scene, name.c_str(), root.transform(), at).transform());
            }
            return root;
        }};
}

Template CreatureTemplates::Player() {
    return {"Player", 0, [](Scene& scene, Transform* parent) -> GameObject& {
                GameObject& root = scene.CreateObject("Player", parent);
                auto& player = root.AddComponent<cf::Player>();
                player.moveSpeed = 3;
                player.turnSpeed = 90;
                player.gridRadius = 4.5f;
                player.startLevel = 2;

                player.model = &Child(scene, "Model", root.transform(), {0, 0, 0}).transform();
                GameObject& gridObject = Child(scene, "Grid", root.transform(), {0, 0, 0});
                auto& grid = gridObject.AddComponent<Grid>();
                grid.cellSize = cellSpacing;
                player.grid = &grid;

                GameObject& bar = Child(scene, "Health", root.transform(), {0, 0, 0});
                player.health = &bar.AddComponent<Health>();
                return root;
            }};
}

}  // namespace cf
