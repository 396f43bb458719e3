#include "content/OrganTemplates.h"

#include <string>

#include "creatures/Move.h"
#include "creatures/Organ.h"
#include "creatures/Turn.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace cf {

namespace {

// Copies of each kind made when the pool starts; a body rarely carries more of one kind.
constexpr int stock = 2;

Organ& AddOrgan(GameObject& root, UpgradeType type) {
    switch (type) {
        case UpgradeType::Move: {
            auto& move = root.AddComponent<cf::Move>();
            move.speed = 1;
            // A tail at the back pushes the body along.
            move.forwardDot = -1;
            return move;
        }
        case UpgradeType::Turn: {
            auto& turn = root.AddComponent<cf::Turn>();
            turn.speed = 36;
            // Fins on the flanks.
            turn.forwardDot = 0;
            return turn;
        }
        default:
            return root.AddComponent<Organ>();
    }
}

}  // namespace

Template OrganTemplates::Of(UpgradeType type) {
    const std::string name(NameOf(type));
    return {name, stock, [type, name](Scene& scene, Transform* parent) -> GameObject& {
                GameObject& root = scene.CreateObject(name, parent);
                Organ& organ = AddOrgan(root, type);
                organ.type = type;
                organ.onTop = Organ::Strengthens(type).has_value();
                return root;
            }};
}

std::vector<Template> OrganTemplates::All() {
    std::vector<Template> all;
    for (int i = 0; i < upgradeTypeCount; ++i)
        all.push_back(Of(static_cast<UpgradeType>(i)));
    return all;
}

}  // namespace cf
