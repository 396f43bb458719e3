#include "creatures/TargetList.h"

#include <algorithm>
#include <bit>

#include "creatures/Cell.h"

namespace cf {

namespace {

constexpr size_t shortList = 64;

size_t Hash(const Cell* cell) {
    // Cells lie at least a cache line apart: the low bits carry nothing.
    const auto bits = reinterpret_cast<std::uintptr_t>(cell) >> 6;
    return static_cast<size_t>(bits * 0x9e3779b97f4a7c15ull >> 17);
}

}  // namespace

size_t TargetList::Find(const Cell* cell) const {
    const size_t mask = slots.size() - 1;
    size_t slot = Hash(cell) & mask;
    while (slots[slot].cell && slots[slot].cell != cell)
        slot = (slot + 1) & mask;
    return slot;
}

bool TargetList::Contains(const Cell* cell) const {
    if (!cell || slots.empty()) return false;
    const Slot& slot = slots[Find(cell)];
    // A cell destroyed while listed, its memory taken by a new one, is not the same cell.
    return slot.cell && entries[slot.entry].get() == cell;
}

bool TargetList::Add(Cell* cell) {
    if (!cell) return false;
    if (slots.empty()) Rebuild(8);
    size_t slot = Find(cell);
    if (slots[slot].cell) {
        if (entries[slots[slot].entry].get() == cell) return false;
        // The entry of a destroyed cell whose memory this one took: its place goes to the gaps.
        entries[slots[slot].entry].reset();
        Unindex(slot);
        --listed;
    }
    // The gaps are closed up rather than the list grown, so that cells which come and go at the
    // same count allocate nothing: in a short list whenever there are any, in a long one once
    // they fill a quarter of it, so that closing up stays a small share of the work per cell.
    const size_t gaps = entries.size() - listed;
    if (entries.size() == entries.capacity() && gaps > 0 &&
        (entries.size() < shortList || 4 * gaps >= entries.size()))
        CloseGaps();
    entries.emplace_back(cell);
    ++listed;
    if (2 * entries.capacity() > slots.size())
        Rebuild(2 * entries.capacity());
    else
        Index(cell, static_cast<uint32_t>(entries.size() - 1));
    return true;
}

void TargetList::Remove(const Cell* cell) {
    if (!cell || slots.empty()) return;
    const size_t slot = Find(cell);
    if (!slots[slot].cell) return;
    entries[slots[slot].entry].reset();
    Unindex(slot);
    // No closing up here: a walk of the list may be taking cells out as it goes.
    --listed;
}

void TargetList::Clear() {
    entries.clear();
    std::fill(slots.begin(), slots.end(), Slot{});
    listed = 0;
}

void TargetList::Reserve(size_t count) {
    entries.reserve(count);
    if (2 * entries.capacity() > slots.size()) Rebuild(2 * entries.capacity());
}

void TargetList::Index(const Cell* cell, uint32_t entry) {
    slots[Find(cell)] = {cell, entry};
}

// Backward-shift deletion: the slots after it that probed past it move up, so a lookup never
// stops short at a hole.
void TargetList::Unindex(size_t slot) {
    const size_t mask = slots.size() - 1;
    size_t hole = slot;
    for (size_t next = (hole + 1) & mask; slots[next].cell; next = (next + 1) & mask) {
        const size_t home = Hash(slots[next].cell) & mask;
        // Whether next's home lies cyclically in (hole, next]: then it stays.
        const bool stays =
            hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
        if (stays) continue;
        slots[hole] = slots[next];
        hole = next;
    }
    slots[hole] = Slot{};
}

void TargetList::Rebuild(size_t room) {
    slots.assign(std::bit_ceil(std::max<size_t>(room, 8)), Slot{});
    for (size_t k = 0; k < entries.size(); ++k)
        if (entries[k]) Index(entries[k].get(), static_cast<uint32_t>(k));
}

void TargetList::CloseGaps() {
    // Kept in order; a destroyed cell's entry is a gap now too, as walking the list sees it.
    size_t kept = 0;
    for (size_t k = 0; k < entries.size(); ++k) {
        if (!entries[k]) continue;
        // Moved onto itself, a weak pointer lets go of what it pointed to.
        if (kept != k) entries[kept] = std::move(entries[k]);
        ++kept;
    }
    entries.resize(kept);
    listed = kept;
    std::fill(slots.begin(), slots.end(), Slot{});
    for (size_t k = 0; k < entries.size(); ++k)
        Index(entries[k].get(), static_cast<uint32_t>(k));
}

}  // namespace cf
