#include <gtest/gtest.h>

#include <vector>

#include "creatures/Cell.h"
#include "creatures/TargetList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace cf {
namespace {

class TargetListTest : public ::testing::Test {
protected:
    TargetListTest() {
        for (int i = 0; i < 12; ++i)
            cells.push_back(&scene.CreateObject("cell " + std::to_string(i)).AddComponent<Cell>());
    }

    // The cells a walk of the list meets, gaps and destroyed cells skipped.
    std::vector<Cell*> Walk() const {
        std::vector<Cell*> met;
        for (const Handle<Cell>& entry : list)
            if (Cell* cell = entry.get()) met.push_back(cell);
        return met;
    }

    Scene scene{1};
    std::vector<Cell*> cells;
    TargetList list;
};

// Cells come and go in any order, more of them leaving than staying: the rest keep the order they
// came in, closing the gaps loses none, and a cell that comes back goes to the end.
TEST_F(TargetListTest, CellsKeepTheOrderTheyCameInHoweverManyLeave) {
    for (Cell* cell : cells)
        EXPECT_TRUE(list.Add(cell));
    EXPECT_FALSE(list.Add(cells[3])) << "listed once";
    for (int gone : {1, 2, 4, 5, 6, 7, 8, 9, 10})
        list.Remove(cells[gone]);
    list.Remove(cells[1]);  // no longer listed: nothing happens
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(Walk(), (std::vector<Cell*>{cells[0], cells[3], cells[11]}));
    // Enough coming back to close up the gaps on the way.
    for (int back : {5, 1, 9, 2, 4, 6, 7, 8, 10})
        EXPECT_TRUE(list.Add(cells[back]));
    EXPECT_EQ(Walk(),
              (std::vector<Cell*>{cells[0], cells[3], cells[11], cells[5], cells[1], cells[9],
                                  cells[2], cells[4], cells[6], cells[7], cells[8], cells[10]}));
    for (Cell* cell : cells)
        EXPECT_TRUE(list.Contains(cell));
}

// A destroyed cell reads as a gap; its memory may be taken by a new cell, which is not listed.
TEST_F(TargetListTest, ADestroyedCellIsSkippedAndNotTakenForANewOne) {
    list.Add(cells[0]);
    list.Add(cells[1]);
    scene.Destroy(cells[0]->gameObject());
    EXPECT_EQ(Walk(), (std::vector<Cell*>{cells[1]}));
    EXPECT_FALSE(list.Contains(cells[0]));
    list.Clear();
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(Walk().empty());
}

}  // namespace
}  // namespace cf
