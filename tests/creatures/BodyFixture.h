#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/CreatureTemplates.h"
#include "content/OrganTemplates.h"
#include "creatures/Health.h"
#include "creatures/Player.h"
#include "creatures/PlayerCell.h"
#include "engine/core/Scene.h"
#include "flow/Data.h"
#include "flow/Pool.h"

namespace cf {

// A scene with the pool (player cells and the thirteen organs) and one player creature built
// from its template, disabled as in a build phase.
class BodyFixture : public ::testing::Test {
protected:
    BodyFixture() {
        Data::Reset();
        GameObject& poolObject = scene.CreateObject("Pool");
        poolObject.SetActive(false);
        pool = &poolObject.AddComponent<Pool>();
        pool->prefabs.push_back(CreatureTemplates::PlayerCell());
        for (Template& organ : OrganTemplates::All())
            pool->prefabs.push_back(organ);
        player = scene.Instantiate<Player>(CreatureTemplates::Player());
        player->SetEnabled(false);
    }

    // The k-th neighbour of centre on the body's grid, k counting 60 degrees from +x.
    static glm::vec3 Around(glm::vec3 centre, int k) {
        const float angle = static_cast<float>(k) * 3.14159265f / 3.0f;
        const float d = CreatureTemplates::cellSpacing;
        return centre + glm::vec3(d * std::cos(angle), 0.0f, d * std::sin(angle));
    }

    PlayerCell& CellAt(int index) { return *dynamic_cast<PlayerCell*>(player->cells.at(index)); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            scene.Frame(1.0f / 60.0f);
    }

    // New cells pop in over 0.25 s; their side places stand where they belong only after that.
    void Settle() { Frames(16); }

    Scene scene{1};
    Pool* pool = nullptr;
    Player* player = nullptr;
};

}  // namespace cf
