/*
 * Checks how experience turns into levels, when a level-up is refused, and how damage to single
 * cells drains the player's shared health until the whole body bursts. Each test first grows a row
 * of cells with Body, which ends in Prepare. Since Prepare also resets the level, tests set level
 * and experience after it, and enable the player where the creature must be in play.
 */
#include <string>
#include <vector>

#include "BodyFixture.h"
#include "engine/core/Grid.h"

namespace cf {
namespace {

class PlayerProgress : public BodyFixture {
protected:
    // Cell k lies k steps from the origin in one direction, so Body(3) is a straight row starting
    // at the origin. Prepare comes last because health is filled from the finished body.
    void Body(int count) {
        for (int k = 0; k < count; ++k)
            player->AddCell(Around({0, 0, 0}, 0) * static_cast<float>(k));
        player->Prepare();
    }
};

struct Gain {
    std::string name;
    int level, experience, value;
    bool levelUp;
    int levelAfter, experienceAfter;
};

TEST_F(PlayerProgress, ExperienceLevelsUpAtMostOncePerGain) {
    // The mark at level 1 is 6: 5 + 1 leaves 0, and 0 + 10 leaves 4 at level 2.
    const std::vector<Gain> cases = {
        {"reaching the mark exactly", 1, 5, 1, true, 2, 0},
        {"a big core gives one level only", 1, 0, 10, true, 2, 4},
        {"below the mark", 2, 3, 4, true, 2, 7},
        {"level 0 needs 4", 0, 3, 1, true, 1, 0},
        {"without level-up the mark is passed", 1, 5, 3, false, 1, 8},
        {"nothing gained", 3, 2, 0, true, 3, 2},
    };
    Body(1);
    player->SetEnabled(true);
    for (const Gain& g : cases) {
        SCOPED_TRACE(g.name);
        player->level = g.level;
        player->experience = g.experience;
        player->AddExperience(g.value, g.levelUp);
        EXPECT_EQ(player->level, g.levelAfter);
        EXPECT_EQ(player->experience, g.experienceAfter);
    }
    player->level = 0;
    EXPECT_EQ(player->maxExperience(), 4);
    player->level = 2;
    EXPECT_EQ(player->maxExperience(), 8);
}

TEST_F(PlayerProgress, LevelUpIsRefusedToTheDeadTheWinnerAndACreatureNotInPlay) {
    Body(1);
    // Built but not yet playing: a choice now would attach its organ to the body being drawn.
    player->LevelUp();
    EXPECT_EQ(player->level, 0);

    player->SetEnabled(true);
    player->isWinner = true;
    player->experience = 3;
    // 3 + 5 makes 8, and level 0's mark of 4 is taken off even though the level stays.
    player->AddExperience(5, true);
    EXPECT_EQ(player->level, 0);
    // The refused level-up still consumed its experience.
    EXPECT_EQ(player->experience, 4);

    player->isWinner = false;
    // One cell gives a health of 1, so this kills the player.
    player->health->Change(-1);
    player->LevelUp();
    EXPECT_EQ(player->level, 0);
}

TEST_F(PlayerProgress, PrepareCentresTheBodyFillsHealthAndResetsTheLevel) {
    player->level = 4;
    Body(3);
    EXPECT_EQ(player->level, 0);
    EXPECT_EQ(player->health->max, 3);
    EXPECT_EQ(player->health->value, 3);
    EXPECT_TRUE(player->health->gameObject().activeSelf());
    EXPECT_FALSE(player->grid->gameObject().activeSelf());
}

TEST_F(PlayerProgress, LosingTheLastHealthBurstsEveryCellAtOnce) {
    Body(3);
    // A copy, because the burst empties player->cells while the test still needs the cells, which
    // return to their pool.
    std::vector<Cell*> body = player->cells;
    int kills = 0;
    for (Cell* cell : body)
        cell->onKill.add([&](Cell*) { ++kills; });
    // Each hit takes 1 from the shared health, 3 down to 1, and no cell dies on its own.
    body[1]->TakeDamage(1, {0, 0, 0});
    body[2]->TakeDamage(1, {0, 0, 0});
    EXPECT_EQ(kills, 0);
    EXPECT_EQ(player->health->value, 1);
    body[0]->TakeDamage(1, {0, 0, 0});
    EXPECT_EQ(kills, 3);
    EXPECT_EQ(player->health->value, 0);
    EXPECT_TRUE(player->cells.empty());
    for (Cell* cell : body) {
        EXPECT_TRUE(cell->inPool());
        EXPECT_EQ(cell->health, 0);
    }
}

TEST_F(PlayerProgress, AHitLargerThanTheHealthLeavesZero) {
    Body(2);
    player->cells[0]->TakeDamage(5, {0, 0, 0});
    EXPECT_EQ(player->health->value, 0);
    EXPECT_TRUE(player->cells.empty());
}

}  // namespace
}  // namespace cf
