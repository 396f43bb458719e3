#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"

namespace cf {

class Cell;

// The cells a creature's weapons may aim at, in the order they came into view: a weapon takes the
// earliest one that fits. A crowd's cells come and go by the hundred every second while thousands
// stand in view, so adding, finding and taking out a cell cost the same however long the list is.
// A cell taken out leaves a gap, an empty handle, that walking the list skips as it skips a cell
// destroyed while listed; the gaps are closed up, in order, when the list runs out of room.
class TargetList {
public:
    using const_iterator = std::vector<Handle<Cell>>::const_iterator;

    const_iterator begin() const { return entries.begin(); }
    const_iterator end() const { return entries.end(); }
    // Listed cells, those destroyed since included.
    size_t size() const { return listed; }
    bool empty() const { return listed == 0; }

    bool Contains(const Cell* cell) const;
    // At the end, unless it is listed already; false if it was.
    bool Add(Cell* cell);
    void Remove(const Cell* cell);
    void Clear();
    void Reserve(size_t count);

private:
    static constexpr uint32_t none = UINT32_MAX;
    struct Slot {
        const Cell* cell = nullptr;
        uint32_t entry = none;
    };

    // The slot that holds cell, or the empty one where it would go.
    size_t Find(const Cell* cell) const;
    void Index(const Cell* cell, uint32_t entry);
    void Unindex(size_t slot);
    void Rebuild(size_t room);
    void CloseGaps();

    std::vector<Handle<Cell>> entries;
    // Open addressing, linear probing, at most half as many cells as slots: where each listed
    // cell's entry lies.
    std::vector<Slot> slots;
    size_t listed = 0;
};

}  // namespace cf
