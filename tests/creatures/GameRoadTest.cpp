#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <glm/geometric.hpp>

#include "app/runner/Options.h"
#include "app/runner/Script.h"
#include "app/runner/ScriptPlayer.h"
#include "app/runner/Session.h"
#include "creatures/Cell.h"
#include "creatures/Health.h"
#include "creatures/Organ.h"
#include "creatures/Player.h"
#include "engine/core/Maths.h"
#include "engine/core/Scene.h"
#include "engine/feedback/MeshRenderer.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "flow/Game.h"
#include "interface/Control.h"
#include "interface/Scheme.h"
#include "interface/Upgrade.h"
#include "interface/View.h"
#include "organs/Sword.h"
#include "world/Fail.h"

namespace cf {
namespace {

// The whole game, headless: a body of three cells drawn in a row, played, and the two opening
// upgrades taken.
class GameRoad : public ::testing::Test {
protected:
    GameRoad() {
        options.headless = true;
        options.seed = 1;
        session = std::make_unique<Session>(options);
        runner = std::make_unique<ScriptPlayer>(*session, -1);
    }

    void Run(const std::string& text) { ASSERT_EQ(runner->Run(Script::Parse(text, "road")), 0); }
    // A screen is open and takes input once its canvas is on and its panel has arrived.
    template <class S>
    static bool Shown(const S& screen) {
        return screen.canvas && screen.canvas->enabled() && screen.enabled();
    }
    // Runs frames until done holds, at most limit seconds.
    bool Until(const std::function<bool()>& done, float limit) {
        for (long frame = 0; frame < static_cast<long>(limit * 60); ++frame) {
            if (done()) return true;
            runner->RunFrames(1);
        }
        return done();
    }
    void Seconds(float seconds) { runner->RunFrames(static_cast<long>(seconds * 60.0f + 0.5f)); }
    Input& input() { return session->scene().system<Input>(); }
    Game& game() { return *Game::active(); }
    Player& player() { return *game().player; }

    void DrawAndPlay() {
        // The build screen takes input once its panel has arrived.
        ASSERT_TRUE(Until([&] { return Shown(*game().scheme); }, 3));
        Run("draw 0 0\ndraw 0.95 0\ndraw 1.9 0");
        input().SetPointer(PointerAction::Up);
        Seconds(0.1f);
        PlayTakingFirstOffers();
    }
    // Presses play on the built body and takes the opening upgrades, preferring one kind.
    void PlayTakingFirstOffers(std::optional<UpgradeType> preferred = std::nullopt) {
        game().scheme->Play();
        for (int choice = 0; choice < 2; ++choice) {
            ASSERT_TRUE(Until([&] { return Shown(*game().upgrade); }, 5));
            const std::vector<UpgradeType> offered = game().upgrade->offered();
            ASSERT_FALSE(offered.empty());
            const bool hasPreferred =
                preferred && std::find(offered.begin(), offered.end(), *preferred) != offered.end();
            game().upgrade->Select(hasPreferred ? *preferred : offered.front());
            Seconds(0.1f);
        }
        Seconds(1.0f);
    }

    Options options;
    std::unique_ptr<Session> session;
    std::unique_ptr<ScriptPlayer> runner;
};

TEST_F(GameRoad, PlayStartsAtTheStartLevelWithItsOrgansAndFullHealth) {
    DrawAndPlay();
    EXPECT_TRUE(player().enabled());
    EXPECT_EQ(player().level, 2);
    EXPECT_EQ(player().organs.size(), 2u);
    EXPECT_EQ(player().cells.size(), 3u);
    EXPECT_EQ(player().health->value, 3);
    EXPECT_EQ(player().health->max, 3);
    // The body slid onto its first cell, which stands at the model's origin.
    EXPECT_NEAR(glm::length(player().cells[0]->transform().localPosition()), 0, 1e-3f);
    EXPECT_EQ(View::active()->move.get(), &player().transform());
    for (Organ* organ : player().organs)
        EXPECT_NEAR(glm::length(organ->transform().localPosition()), 0, 1e-3f);
}

TEST_F(GameRoad, TheStickSteersTheBodyAndTurnsItsModel) {
    DrawAndPlay();
    const glm::vec3 start = player().transform().position();
    const glm::vec2 centre = glm::vec2(input().screenSize()) * 0.5f;
    input().SetPointer(PointerAction::Down, centre);
    Seconds(0.05f);
    // Full deflection to the right: world +x.
    input().SetPointer(PointerAction::Move, centre + glm::vec2(400, 0));
    Seconds(2.0f);
    const glm::vec3 moved = player().transform().position() - start;
    EXPECT_GT(moved.x, 4.0f);
    EXPECT_NEAR(moved.z, 0, 0.3f);
    EXPECT_NEAR(player().model->localEulerAngles().y, 90, 1.0f);

    input().SetPointer(PointerAction::Up);
    Seconds(0.05f);
    EXPECT_EQ(player().direction, glm::vec3(0));
    Seconds(0.5f);
    const glm::vec3 rest = player().transform().position();
    Seconds(0.5f);
    EXPECT_NEAR(glm::length(player().transform().position() - rest), 0, 1e-3f);
}

TEST_F(GameRoad, SmallDeflectionsSteerSlowlyWithoutTurning) {
    DrawAndPlay();
    Control& control = *Control::active();
    const float pixelsPerUnit = control.canvas->scaleFactor();
    const glm::vec2 centre = glm::vec2(input().screenSize()) * 0.5f;
    struct Deflection {
        float fraction;
        bool turns;
    };
    for (Deflection d : {Deflection{0.15f, false}, Deflection{0.5f, true}}) {
        SCOPED_TRACE(d.fraction);
        input().SetPointer(PointerAction::Down, centre);
        Seconds(0.05f);
        // Screen right is world +x, a quarter turn from the body's forward.
        input().SetPointer(PointerAction::Move,
                           centre + glm::vec2(d.fraction * control.radius * pixelsPerUnit, 0));
        Seconds(0.1f);
        const glm::vec3 from = player().transform().position();
        Seconds(1.0f);
        const glm::vec3 moved = player().transform().position() - from;
        EXPECT_NEAR(moved.x, d.fraction * player().moveSpeed, 0.05f);
        EXPECT_NEAR(moved.z, 0, 0.05f);
        // Turning is limited to turnSpeed, 90 degrees a second.
        Seconds(1.0f);
        const float yaw = player().model->localEulerAngles().y;
        if (d.turns) {
            EXPECT_NEAR(Maths::DeltaAngle(yaw, 90), 0, 1.0f);
        } else {
            EXPECT_FLOAT_EQ(yaw, 0);
        }
        input().SetPointer(PointerAction::Up);
        Seconds(0.5f);
    }
}

TEST_F(GameRoad, RunningOutOfHealthBurstsTheBodyAndOpensTheLossScreen) {
    DrawAndPlay();
    std::vector<Cell*> body = player().cells;
    for (int hit = 0; hit < 2; ++hit)
        body[1]->TakeDamage(1, body[1]->transform().position());
    EXPECT_EQ(player().health->value, 1);
    EXPECT_EQ(player().cells.size(), 3u);
    body[2]->TakeDamage(1, body[2]->transform().position());
    EXPECT_TRUE(player().cells.empty());
    for (Cell* cell : body)
        EXPECT_TRUE(cell->inPool());
    EXPECT_FALSE(player().enabled());
    EXPECT_TRUE(Until([&] { return game().fail->canvas && game().fail->canvas->enabled(); }, 3));
}

// The pool hands the same organs back try after try; each must come back at its own size
// whatever phase of its breath the new cell is in, or the sword outgrows the fight.
TEST_F(GameRoad, OrgansKeepTheirSizeThroughTwentyRetries) {
    DrawAndPlay();
    float firstReach = 0;
    glm::vec3 firstBlade{0};
    for (int attempt = 0; attempt <= 20; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_FALSE(player().organs.empty());
        for (Organ* organ : player().organs) {
            const glm::vec3 scale = organ->transform().localScale();
            EXPECT_NEAR(scale.x, 1, 1e-4f);
            EXPECT_NEAR(scale.y, 1, 1e-4f);
            EXPECT_NEAR(scale.z, 1, 1e-4f);
        }
        for (Organ* organ : player().organs) {
            auto* sword = dynamic_cast<Sword*>(organ);
            if (!sword || !sword->model) continue;
            // Against the cell the sword stands on, so the cell's breath does not count.
            const Transform& cell = *organ->transform().parent()->parent();
            const glm::vec3 blade = sword->model->transform().lossyScale() / cell.lossyScale();
            if (firstReach == 0) {
                firstReach = sword->range;
                firstBlade = blade;
            }
            EXPECT_FLOAT_EQ(sword->range, firstReach);
            EXPECT_NEAR(glm::length(blade - firstBlade), 0, 0.02f);
        }
        std::vector<Cell*> body = player().cells;
        for (Cell* cell : body)
            if (!player().cells.empty()) cell->TakeDamage(1, cell->transform().position());
        ASSERT_TRUE(Until([&] { return Shown(*game().fail); }, 5));
        // The retry button grows for a moment after the panel arrives.
        Seconds(0.3f);
        Run("press fail.Retry");
        ASSERT_TRUE(Until([&] { return Shown(*game().scheme); }, 5));
        PlayTakingFirstOffers(UpgradeType::Sword);
    }
    EXPECT_GT(firstReach, 0);
}

TEST_F(GameRoad, AnImmortalPlayerIgnoresHits) {
    DrawAndPlay();
    player().immortal = true;
    for (Cell* cell : std::vector<Cell*>(player().cells))
        cell->TakeDamage(5, cell->transform().position());
    EXPECT_EQ(player().health->value, 3);
    EXPECT_EQ(player().cells.size(), 3u);
}

}  // namespace
}  // namespace cf
