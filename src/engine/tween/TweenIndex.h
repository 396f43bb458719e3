#pragma once

#include <cstdint>
#include <vector>

namespace cf {

// The tweens of each key (a target or an id), so that operations by key reach them without
// walking every running tween: a table of keys by open addressing, each with a linked list
// through the tween slots. A slot is listed under at most two keys, its target's (link 0) and
// its id (link 1). Storage grows to the largest number of tweens and keys seen and is kept.
class TweenIndex {
public:
    static constexpr uint32_t none = 0xffffffffu;

    void Add(uint32_t slot, int link, const void* key);
    // Room for the links of this many slots, so that a new slot's first tween grows nothing.
    void Reserve(uint32_t slots);
    void Remove(uint32_t slot, int link);
    bool Contains(const void* key) const {
        return key && !table.empty() && table[Find(key)].key == key;
    }
    // Appends the slots listed under key, in no particular order.
    void Collect(const void* key, std::vector<uint32_t>& found) const;

private:
    struct Link {
        const void* key = nullptr;
        uint32_t prev = none;
        uint32_t next = none;
    };
    struct Entry {
        const void* key = nullptr;  // none: an empty place
        uint32_t head = none;       // a link: slot * 2 + link
    };

    uint32_t Home(const void* key) const;
    // The place of key, or of the empty place where it would go.
    uint32_t Find(const void* key) const;
    void Erase(uint32_t place);
    void Grow();

    std::vector<Link> links;
    std::vector<Entry> table;
    uint32_t keys = 0;
};

}  // namespace cf
