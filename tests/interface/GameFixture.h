#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "content/CreatureTemplates.h"
#include "content/GameScene.h"
#include "creatures/Player.h"
#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "engine/feedback/FeedbackLog.h"
#include "engine/input/Input.h"
#include "flow/Data.h"
#include "flow/Game.h"
#include "interface/Scheme.h"
#include "interface/Upgrade.h"
#include "services/Analytics.h"

namespace cf {

// The grid position steps cells from centre in the k-th of the six directions, k counting 60
// degrees from +x.
inline glm::vec3 Around(glm::vec3 centre, int k, float steps = 1) {
    const float angle = static_cast<float>(k) * 3.14159265f / 3.0f;
    const float d = CreatureTemplates::cellSpacing * steps;
    return centre + glm::vec3(d * std::cos(angle), 0.0f, d * std::sin(angle));
}

// The whole game scene on fresh saved data, as the app starts it. Saved values a test needs are
// written before Start(), which builds the scene and runs its first frame.
class GameFixture : public ::testing::Test {
protected:
    GameFixture() {
        Data::Reset();
        Analytics::Reset();
    }

    void Start() {
        // Scenes nest: the old one must go before the new one becomes current.
        scene.reset();
        scene = std::make_unique<Scene>(1);
        game = &GameScene::Build(*scene);
        Frames(1);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            scene->Frame(1.0f / 60.0f);
    }

    // Runs frames until the condition holds; false after the limit.
    template <class Condition>
    bool RunUntil(Condition condition, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) return true;
            Frames(1);
        }
        return condition();
    }

    // The build screen takes its input once the camera and the panel have arrived.
    void OpenBuildMode() {
        Start();
        ASSERT_TRUE(RunUntil([this] { return scheme().enabled(); }));
    }

    Scheme& scheme() { return *game->scheme; }
    Upgrade& upgrade() { return *game->upgrade; }
    Player& player() { return *game->player; }
    Input& input() { return scene->system<Input>(); }

    // As the script's draw does: the pointer held over the ground point, pressed first if up.
    void Draw(glm::vec3 ground) {
        const glm::vec2 pixel(Camera::main()->WorldToScreenPoint(ground));
        if (!input().isPointerFedDown()) {
            input().SetPointer(PointerAction::Down, pixel);
            Frames(1);
        }
        input().SetPointer(PointerAction::Move, pixel);
        Frames(1);
    }
    void Release() {
        input().SetPointer(PointerAction::Up);
        Frames(1);
    }
    // Each point drawn with its own touch, as a player dabbing cell after cell.
    template <class Points>
    void DrawEach(const Points& points) {
        for (glm::vec3 p : points) {
            Draw(p);
            Release();
        }
    }

    int Sounds(const std::string& name) const {
        const auto& counts = scene->system<FeedbackLog>().sounds();
        auto found = counts.find(name);
        return found == counts.end() ? 0 : found->second;
    }

    std::unique_ptr<Scene> scene;
    Game* game = nullptr;
};

}  // namespace cf
