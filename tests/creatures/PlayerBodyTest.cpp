/*
 * Checks how the player's body is built from cells: the side and top places they offer, the
 * merging of shared places, and the links by which cells trail one another. Tests add cells around
 * a point, let them settle and then merge, because merging compares positions that are final only
 * at full size. Prepare does the same work in one call when play begins. RemoveLast and Clear undo
 * the building and hand cells back to the pool.
 */
#include <glm/geometric.hpp>

#include "BodyFixture.h"
#include "creatures/Organ.h"
#include "engine/core/Maths.h"

namespace cf {
namespace {

using PlayerBody = BodyFixture;

// Side places of the body lying within 0.1 of a point.
std::vector<Transform*> SidesAt(const Player& player, glm::vec3 point) {
    // The order of the player's list is kept, so the first entry is the place that was added
    // earliest.
    std::vector<Transform*> found;
    for (Transform* side : player.sides)
        if (glm::length(side->position() - point) < 0.1f) found.push_back(side);
    return found;
}

TEST_F(PlayerBody, FirstCellShowsItsEyeAndOffersNoTopLaterCellsDo) {
    player->AddCell({0, 0, 0});
    EXPECT_TRUE(CellAt(0).eye->gameObject().activeSelf());
    EXPECT_TRUE(player->tops.empty());
    EXPECT_EQ(player->sides.size(), 6u);

    player->AddCell(Around({0, 0, 0}, 0));
    EXPECT_FALSE(CellAt(1).eye->gameObject().activeSelf());
    ASSERT_EQ(player->tops.size(), 1u);
    EXPECT_EQ(player->tops[0], CellAt(1).top);
    // Before a merge each cell lists all six of its places, even those that lie on a neighbour: 2
    // × 6 = 12.
    EXPECT_EQ(player->sides.size(), 12u);
    Settle();
    // Every side place faces away from its cell's centre.
    for (Transform* side : player->sides) {
        const glm::vec3 outward = glm::normalize(side->position() - side->parent()->position());
        EXPECT_NEAR(glm::dot(side->forward(), outward), 1.0f, 1e-4f);
    }
}

TEST_F(PlayerBody, RemoveLastTakesBackTheNewestCellAndItsPlaces) {
    player->AddCell({0, 0, 0});
    player->AddCell(Around({0, 0, 0}, 0));
    // The reference is taken now because the list no longer holds this cell after RemoveLast,
    // while the object itself lives on in the pool.
    PlayerCell& second = CellAt(1);
    player->RemoveLast();
    EXPECT_EQ(player->cells.size(), 1u);
    EXPECT_TRUE(player->tops.empty());
    EXPECT_EQ(player->sides.size(), 6u);
    EXPECT_TRUE(second.inPool());

    player->RemoveLast();
    EXPECT_TRUE(player->cells.empty());
    EXPECT_TRUE(player->sides.empty());
    player->RemoveLast();  // nothing left: nothing happens
    EXPECT_TRUE(player->cells.empty());
}

TEST_F(PlayerBody, OneCellKeepsAllSixSidePlaces) {
    player->AddCell({0, 0, 0});
    Settle();
    // A lone cell has no neighbour that could cover or share a place, so the merge must change
    // nothing.
    player->MergeSides();
    EXPECT_EQ(player->sides.size(), 6u);
    EXPECT_TRUE(player->tops.empty());
}

TEST_F(PlayerBody, SidePlacesOnCellsArePrunedAndSharedOnesMerge) {
    // Three cells in a row around a free position F, at its neighbours 0, 60 and 120 degrees.
    const glm::vec3 free{0, 0, 0};
    for (int k = 0; k < 3; ++k)
        player->AddCell(Around(free, k));
    Settle();
    // Each of the three cells brings its own place at F, and these are what the merge has to
    // reduce to one.
    ASSERT_EQ(SidesAt(*player, free).size(), 3u);
    Transform* earliest = SidesAt(*player, free)[0];
    Settle();
    player->MergeSides();

    for (Cell* cell : player->cells)
        EXPECT_TRUE(SidesAt(*player, cell->transform().position()).empty());
    const std::vector<Transform*> merged = SidesAt(*player, free);
    ASSERT_EQ(merged.size(), 1u);
    // The merge keeps the earliest place itself and drops the others, so a pointer to it stays
    // good.
    EXPECT_EQ(merged[0], earliest);
    // Facing the mean of the three outward directions, which all point at F.
    glm::vec3 mean{0};
    // The directions from cells at 0, 60 and 120 degrees add up to a vector of length 2 that
    // points straight away from the middle cell.
    for (int k = 0; k < 3; ++k)
        mean += glm::normalize(free - Around(free, k));
    EXPECT_NEAR(glm::dot(merged[0]->forward(), glm::normalize(mean)), 1.0f, 1e-4f);
    // Every remaining place points at a different free position.
    for (Transform* side : player->sides)
        EXPECT_EQ(SidesAt(*player, side->position()).size(), 1u);
}

TEST_F(PlayerBody, AFreePositionWithFourOrMoreCellsAroundOffersNoPlace) {
    // Three cells around a position still leave one merged place, so 4 is the first count that
    // closes it. With all 6 the outward directions cancel out, and no facing could be drawn from
    // their mean.
    for (int around : {4, 5, 6}) {
        SCOPED_TRACE(around);
        // Empties the body, so each round sees only its own cells.
        player->Clear();
        const glm::vec3 free{0, 0, 0};
        for (int k = 0; k < around; ++k)
            player->AddCell(Around(free, k));
        Settle();
        player->MergeSides();
        EXPECT_TRUE(SidesAt(*player, free).empty());
    }
}

TEST_F(PlayerBody, PlayPressedWhileTheLastCellStillPopsInMergesAtFullSize) {
    const glm::vec3 free{0, 0, 0};
    for (int k = 0; k < 3; ++k)
        player->AddCell(Around(free, k));
    Frames(2);  // the newest cells are still small, their places close to their centres
    // Prepare has to bring the cells to full size before it merges. At their present size the
    // three places are still apart and would not be seen as shared.
    player->Prepare();
    EXPECT_EQ(SidesAt(*player, free).size(), 1u);
    for (Cell* cell : player->cells)
        EXPECT_EQ(cell->transform().localScale(), glm::vec3(1));
}

TEST_F(PlayerBody, PrepareSlidesTheBodyOntoTheFirstCell) {
    const glm::vec3 first{1.9f, 0, 0.8227f};
    // The first cell starts away from the model's origin, so the body has a real distance to
    // slide.
    player->AddCell(first);
    player->AddCell(Around(first, 0));
    player->AddCell(Around(first, 1));
    Settle();
    player->ConnectCells(1, 0);
    player->ConnectCells(2, 0);
    player->Prepare();
    Frames(30);
    EXPECT_NEAR(glm::length(CellAt(0).transform().localPosition()), 0, 1e-4f);
    // The others must keep their offsets from the first cell, so the body moves as a whole.
    EXPECT_NEAR(glm::length(CellAt(1).transform().localPosition() - Around({0, 0, 0}, 0)), 0,
                1e-3f);
    EXPECT_NEAR(glm::length(CellAt(2).transform().localPosition() - Around({0, 0, 0}, 1)), 0,
                1e-3f);
}

TEST_F(PlayerBody, ConnectCellsRefusesLinksThatBreakTheTree) {
    for (int k = 0; k < 3; ++k)
        player->AddCell(Around({0, 0, 0}, 0) * static_cast<float>(k));
    // The first index is the follower and the second its leader.
    player->ConnectCells(1, 0);
    player->ConnectCells(2, 1);
    player->ConnectCells(1, 2);  // would close a loop 1 -> 2 -> 1
    player->ConnectCells(0, 1);  // the first cell never follows
    player->ConnectCells(2, 2);
    // Only 0 to 2 exist here, so this index and the -1 below must be ignored rather than looked
    // up.
    player->ConnectCells(2, 7);
    player->ConnectCells(-1, 0);
    EXPECT_EQ(CellAt(0).connect, nullptr);
    // The refused calls must also leave earlier links alone: 1 still follows 0, and 2 still
    // follows 1.
    EXPECT_EQ(CellAt(1).connect, &CellAt(0).transform());
    EXPECT_EQ(CellAt(2).connect, &CellAt(1).transform());
}

TEST_F(PlayerBody, LinkedCellsTrailTheirLeaderAndKeepTheirOffset) {
    player->AddCell({0, 0, 0});
    player->AddCell(Around({0, 0, 0}, 1));
    player->AddCell(Around(Around({0, 0, 0}, 1), 1));
    player->ConnectCells(1, 0);
    player->ConnectCells(2, 1);
    // Measured before the model turns, so rotating it with the model gives the place where the
    // last cell should end up.
    const glm::vec3 offset = CellAt(2).transform().position() - CellAt(0).transform().position();

    player->model->SetLocalEulerAngles({0, 90, 0});
    Frames(1);
    // One frame later the chain still lags behind the turned model.
    const glm::vec3 wanted = player->model->rotation() * offset;
    EXPECT_GT(glm::length(CellAt(2).transform().position() - wanted), 0.05f);
    // One second is enough for both links of the chain to catch up with the quarter turn.
    Frames(60);
    EXPECT_NEAR(glm::length(CellAt(2).transform().position() - wanted), 0.0f, 1e-3f);
}

TEST_F(PlayerBody, ClearGivesEveryCellAndOrganBack) {
    for (int k = 0; k < 3; ++k)
        player->AddCell(Around({0, 0, 0}, 0) * static_cast<float>(k));
    player->health->SetMax(3);
    player->Upgrade(UpgradeType::Sword, false);
    player->Upgrade(UpgradeType::SwordLength, false);
    // Copied before Clear empties the lists. The pointers stay usable because the pool keeps the
    // objects: three cells and two organs.
    std::vector<Poolalbe*> taken(player->cells.begin(), player->cells.end());
    taken.insert(taken.end(), player->organs.begin(), player->organs.end());
    ASSERT_EQ(taken.size(), 5u);
    // Set to values other than zero, so that the reset by Clear can be seen.
    player->level = 3;
    player->experience = 5;

    player->Clear();
    EXPECT_TRUE(player->cells.empty());
    EXPECT_TRUE(player->organs.empty());
    EXPECT_TRUE(player->sides.empty());
    EXPECT_TRUE(player->tops.empty());
    EXPECT_EQ(player->level, 0);
    EXPECT_EQ(player->experience, 0);
    for (Poolalbe* item : taken) {
        EXPECT_TRUE(item->inPool());
        // An item still parented to the body would go on moving with it, so being marked as pooled
        // is not enough.
        EXPECT_EQ(item->transform().parent(), &pool->transform());
    }
}

}  // namespace
}  // namespace cf
