/*
 * Checks how cells take damage, die, glow and breathe, and how a spin picks its rotation. Each
 * test builds its objects in the fixture's scene, calls Prepare where health or breath matters,
 * then hits the cell directly or lets time pass with Frames, at sixty frames a second. Events are
 * caught by a Listener or a lambda hooked up before the first hit, as an event raised earlier
 * would go unseen.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "BodyFixture.h"
#include "creatures/Cell.h"
#include "creatures/Spin.h"
#include "engine/core/Maths.h"
#include "engine/feedback/MeshRenderer.h"
#include "flow/Game.h"

namespace cf {
namespace {

using CellTest = BodyFixture;

// Counts a cell's events.
struct Listener {
    std::vector<int> damages;
    int kills = 0;
    // Stays null until a kill is raised, so a wrong sender and a missing event both show up.
    Cell* killed = nullptr;
    void OnDamage(int damage) { damages.push_back(damage); }
    void OnKill(Cell* cell) {
        ++kills;
        killed = cell;
    }
    // Registers this object by its address, so it must stay alive and in place while the cell can
    // still raise events.
    void Listen(Cell& cell) {
        cell.onDamage.add(this, &Listener::OnDamage);
        cell.onKill.add(this, &Listener::OnKill);
    }
};

struct Hits {
    std::string name;
    int health;
    std::vector<int> hits;
    std::vector<int> damages;  // raised
    int kills;
    // Health after the last hit. Anything above zero also means that the cell must report itself
    // alive.
    int left;
};

TEST_F(CellTest, EnemyCellHealthDamageAndKillEvents) {
    // An event carries the whole hit, not the health it removed: a hit of 5 on 2 health announces
    // 5 and leaves 0. Once dead, a cell announces nothing, so {1, 1, 2} on 1 health gives a single
    // entry.
    const std::vector<Hits> cases = {
        {"dies on the third of three", 3, {1, 1, 1}, {1, 1, 1}, 1, 0},
        {"overkill leaves zero", 2, {5}, {5}, 1, 0},
        {"hits on a dead cell are ignored", 1, {1, 1, 2}, {1}, 1, 0},
        {"survives", 4, {1, 2}, {1, 2}, 0, 1},
    };
    for (const Hits& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& object = scene.CreateObject("Enemy cell");
        Cell& cell = object.AddComponent<Cell>();
        cell.team = Team::Enemy;
        cell.maxHealth = c.health;
        // Prepare copies the maximum into the current health, so maxHealth has to be set before
        // it.
        cell.Prepare();
        Listener listener;
        listener.Listen(cell);
        for (int hit : c.hits)
            cell.TakeDamage(hit, {0, 0, 0});
        EXPECT_EQ(listener.damages, c.damages);
        EXPECT_EQ(listener.kills, c.kills);
        EXPECT_EQ(cell.health, c.left);
        EXPECT_EQ(cell.alive(), c.left > 0);
        if (c.kills) {
            EXPECT_EQ(listener.killed, &cell);
        }
    }
}

// The lambda reads health from inside the event: it sees 3 if the event comes first and 2 if the
// subtraction does. The start value of -1 would remain if no event came.
TEST_F(CellTest, DamageIsAnnouncedBeforeItIsSubtracted) {
    Cell& cell = scene.CreateObject().AddComponent<Cell>();
    cell.maxHealth = 3;
    cell.Prepare();
    int seen = -1;
    cell.onDamage.add([&](int) { seen = cell.health; });
    cell.TakeDamage(1, {0, 0, 0});
    EXPECT_EQ(seen, 3);
}

// Five hits of 3 are each reported, yet the cell's own health stays at 1 and no kill is raised,
// because the body's shared health pays for them.
TEST_F(CellTest, PlayerCellReportsHitsButKeepsItsOwnHealth) {
    auto& cell = *scene.Instantiate<PlayerCell>(CreatureTemplates::PlayerCell());
    cell.Prepare();
    Listener listener;
    listener.Listen(cell);
    for (int i = 0; i < 5; ++i)
        cell.TakeDamage(3, {0, 0, 0});
    EXPECT_EQ(listener.damages.size(), 5u);
    EXPECT_EQ(listener.kills, 0);
    EXPECT_EQ(cell.health, 1);
}

// The second hit, at 0.1 s, restarts the flash of 0.2 s, so it ends at 0.3 s. Six frames after
// that hit the cell still glows, and ten frames after it the glow is gone.
TEST_F(CellTest, AFlashLastsUntilAFifthOfASecondAfterTheLastHit) {
    auto& cell = *scene.Instantiate<PlayerCell>(CreatureTemplates::PlayerCell());
    ASSERT_FALSE(cell.models.empty());
    auto glow = [&] { return cell.models[0]->glow(); };
    cell.TakeDamage(1, {0, 0, 0});
    EXPECT_FLOAT_EQ(glow(), 1);
    Frames(6);  // 0.1 s
    cell.TakeDamage(1, {0, 0, 0});
    Frames(6);  // 0.2 s after the first hit, 0.1 s after the second
    EXPECT_FLOAT_EQ(glow(), 1);
    Frames(4);
    EXPECT_FLOAT_EQ(glow(), 0);
    for (MeshRenderer* model : cell.models)
        EXPECT_FLOAT_EQ(model->glow(), 0);
}

TEST_F(CellTest, PrepareRestoresHealthAndStartsTheBreathOnlyWithDepth) {
    Cell& cell = scene.CreateObject().AddComponent<Cell>();
    cell.maxHealth = 2;
    // With a depth of 0 the scale is exactly one after Prepare. At the default depth the same call
    // sets z to 0.9.
    cell.deltaScale = 0;
    cell.Kill();
    cell.Prepare();
    EXPECT_EQ(cell.health, 2);
    EXPECT_EQ(cell.transform().localScale(), glm::vec3(1, 1, 1));
}

// Cells breathe along z between 1 - deltaScale and 1 + deltaScale, each at its own phase; a cell
// that goes back into the pool stops where it is, and comes out breathing from the start again.
TEST_F(CellTest, CellsBreatheOutOfStepAndStopWhileInThePool) {
    std::vector<Cell*> cells;
    for (int i = 0; i < 4; ++i) {
        cells.push_back(&scene.CreateObject("cell").AddComponent<Cell>());
        cells.back()->Prepare();
        EXPECT_EQ(cells.back()->transform().localScale(), glm::vec3(1, 1, 0.9f));
    }
    // Both start outside the range of the breath, low above it and high below it, so the first
    // sample replaces them.
    std::vector<float> low(cells.size(), 2), high(cells.size(), 0);
    bool outOfStep = false;
    // These 2.5 s must hold a full swing of every cell, or the extremes checked below would not be
    // reached.
    for (int frame = 0; frame < 150; ++frame) {
        Frames(1);
        for (size_t i = 0; i < cells.size(); ++i) {
            const glm::vec3 scale = cells[i]->transform().localScale();
            EXPECT_EQ(glm::vec2(scale), glm::vec2(1, 1));
            low[i] = std::min(low[i], scale.z);
            high[i] = std::max(high[i], scale.z);
            outOfStep |= scale.z != cells[0]->transform().localScale().z;
        }
    }
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_NEAR(low[i], 0.9f, 1e-3f) << i;
        EXPECT_NEAR(high[i], 1.1f, 1e-3f) << i;
    }
    EXPECT_TRUE(outOfStep);

    Cell& pooled = *cells[1];
    pooled.gameObject().SetActive(false);
    // Read after the cell is switched off, so only movement during the 30 frames in the pool can
    // make a difference.
    const glm::vec3 kept = pooled.transform().localScale();
    Frames(30);
    EXPECT_EQ(pooled.transform().localScale(), kept);
    pooled.gameObject().SetActive(true);
    pooled.Prepare();
    EXPECT_EQ(pooled.transform().localScale(), glm::vec3(1, 1, 0.9f));
    Frames(120);
    EXPECT_NE(pooled.transform().localScale(), glm::vec3(1, 1, 0.9f)) << "breathing again";
}

TEST_F(CellTest, SpinShowsTheFrameOfTheGameCounterPlusItsShift) {
    Spin& spin = scene.CreateObject().AddComponent<Spin>();
    spin.frames = 4;
    // Entry k is turned by k radians, so neighbouring entries lie much further apart than the
    // tolerance.
    for (int k = 0; k < 4; ++k)
        spin.rotations.push_back(glm::angleAxis(static_cast<float>(k), glm::vec3(0, 1, 0)));
    spin.shift = 2;
    // The entry shown is (frame + shift) modulo frames: 0 + 2 gives 2 here, and 7 + 2 = 9 gives 1
    // below.
    Game::frame = 0;
    Frames(1);
    EXPECT_NEAR(Maths::Angle(spin.transform().localRotation(), spin.rotations[2]), 0, 0.01f);
    Game::frame = 7;
    Frames(1);
    EXPECT_NEAR(Maths::Angle(spin.transform().localRotation(), spin.rotations[1]), 0, 0.01f);
}

}  // namespace
}  // namespace cf
