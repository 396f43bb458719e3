/*
 * Pins down the geometry of the hexagonal grid through its two conversions, from cell to world and
 * back. The spacing is set before each test, and both tests include negative cells, where rounding
 * goes wrong most easily.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Grid.h"
#include "engine/core/Scene.h"

namespace cf {
namespace {

class GridTest : public ::testing::Test {
protected:
    Scene scene{1};
    Grid& grid = scene.CreateObject("Grid").AddComponent<Grid>();
    void SetUp() override { grid.cellSize = 0.95f; }
};

TEST_F(GridTest, SixNeighboursAtOneSpacingAndNextRingBeyondReach) {
    for (glm::ivec2 centre : {glm::ivec2(0, 0), glm::ivec2(3, 1), glm::ivec2(-2, -3)}) {
        // Distances are measured from this centre, so the result does not depend on where the
        // grid's origin lies.
        const glm::vec3 c = grid.CellToWorld(centre);
        int neighbours = 0;
        // Two steps each way give 24 other cells, of which 6 must be neighbours and 18 out of
        // reach.
        for (int dx = -2; dx <= 2; ++dx) {
            for (int dy = -2; dy <= 2; ++dy) {
                if (dx == 0 && dy == 0) continue;
                const float d = glm::length(grid.CellToWorld(centre + glm::ivec2(dx, dy)) - c);
                // The build mode accepts a neighbour between 0.5 and 1.0 away, nothing else.
                if (d > 0.5f && d <= 1.0f) {
                    ++neighbours;
                    EXPECT_NEAR(d, 0.95f, 1e-5f);
                } else {
                    EXPECT_GT(d, 1.0f);
                }
            }
        }
        EXPECT_EQ(neighbours, 6);
    }
}

TEST_F(GridTest, SnapsToTheNearestCentreAndBack) {
    for (glm::ivec2 cell : {glm::ivec2(0, 0), glm::ivec2(1, 1), glm::ivec2(-1, -1),
                            glm::ivec2(4, -3), glm::ivec2(-5, 2)}) {
        const glm::vec3 centre = grid.CellToWorld(cell);
        EXPECT_EQ(grid.WorldToCell(centre), cell);
        // This offset is about 0.42 long and the next about 0.41. Both are under half the spacing,
        // 0.475, so the starting centre is still the nearest.
        EXPECT_EQ(grid.WorldToCell(centre + glm::vec3(0.3f, 0, -0.3f)), cell);
        EXPECT_EQ(grid.WorldToCell(centre + glm::vec3(-0.4f, 0, 0.1f)), cell);
    }
}

}  // namespace
}  // namespace cf
