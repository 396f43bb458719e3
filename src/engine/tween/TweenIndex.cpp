#include "engine/tween/TweenIndex.h"

#include <cstddef>

namespace cf {

void TweenIndex::Add(uint32_t slot, int link, const void* key) {
    if (!key) return;
    const uint32_t at = slot * 2 + static_cast<uint32_t>(link);
    if (at >= links.size()) links.resize(at + 2);
    // At most half full, so a search ends soon at an empty place.
    if (2 * (keys + 1) > table.size()) Grow();
    const uint32_t place = Find(key);
    Entry& entry = table[place];
    if (!entry.key) {
        entry.key = key;
        ++keys;
    }
    links[at] = {key, none, entry.head};
    if (entry.head != none) links[entry.head].prev = at;
    entry.head = at;
}

void TweenIndex::Reserve(uint32_t slots) {
    if (links.size() < 2 * static_cast<size_t>(slots)) links.resize(2 * static_cast<size_t>(slots));
}

void TweenIndex::Remove(uint32_t slot, int link) {
    const uint32_t at = slot * 2 + static_cast<uint32_t>(link);
    if (at >= links.size() || !links[at].key) return;
    Link& gone = links[at];
    if (gone.next != none) links[gone.next].prev = gone.prev;
    if (gone.prev != none) {
        links[gone.prev].next = gone.next;
    } else {
        const uint32_t place = Find(gone.key);
        table[place].head = gone.next;
        if (gone.next == none) Erase(place);
    }
    gone = Link{};
}

void TweenIndex::Collect(const void* key, std::vector<uint32_t>& found) const {
    if (!key || table.empty()) return;
    for (uint32_t at = table[Find(key)].head; at != none; at = links[at].next)
        found.push_back(at / 2);
}

uint32_t TweenIndex::Home(const void* key) const {
    // Addresses are aligned: their low bits say little, so they are mixed in from the high ones.
    auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
    bits ^= bits >> 33;
    bits *= 0xff51afd7ed558ccdull;
    bits ^= bits >> 33;
    return static_cast<uint32_t>(bits) & static_cast<uint32_t>(table.size() - 1);
}

uint32_t TweenIndex::Find(const void* key) const {
    const uint32_t mask = static_cast<uint32_t>(table.size() - 1);
    uint32_t place = Home(key);
    while (table[place].key && table[place].key != key)
        place = (place + 1) & mask;
    return place;
}

// Shifts back the keys after the freed place that would no longer be found past it.
void TweenIndex::Erase(uint32_t place) {
    const uint32_t mask = static_cast<uint32_t>(table.size() - 1);
    table[place] = Entry{};
    --keys;
    for (uint32_t next = (place + 1) & mask; table[next].key; next = (next + 1) & mask) {
        const uint32_t home = Home(table[next].key);
        // Movable if its home does not lie in the run (place, next].
        const bool between =
            place <= next ? (home > place && home <= next) : (home > place || home <= next);
        if (between) continue;
        table[place] = table[next];
        table[next] = Entry{};
        place = next;
    }
}

void TweenIndex::Grow() {
    std::vector<Entry> old;
    old.swap(table);
    table.assign(old.empty() ? 64 : old.size() * 2, Entry{});
    for (const Entry& entry : old)
        if (entry.key) table[Find(entry.key)] = entry;
}

}  // namespace cf
