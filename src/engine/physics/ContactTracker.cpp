/*
 * Turns the pairs reported during one physics step into changes since the step before: overlaps
 * entered and exited, and touches begun. BeginStep empties the step's input, AddOverlap and
 * AddTouch collect pairs in any order and with repeats, and EndStep sorts them, compares them with
 * the previous step's sorted keys and keeps the new keys for the next comparison.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>

namespace cf {

namespace {

// The smaller slot goes in the high half, so (7, 3) and (3, 7) both give 3 * 2^32 + 7 and count as
// one pair.
uint64_t Key(int a, int b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

ContactTracker::Pair Unpack(uint64_t key) {
    return {static_cast<int>(key >> 32), static_cast<int>(key & 0xffffffffu)};
}

void SortUnique(std::vector<uint64_t>& keys) {
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
}

bool Involves(uint64_t key, const std::vector<char>& left) {
    const ContactTracker::Pair pair = Unpack(key);
    auto flagged = [&](int slot) { return slot < static_cast<int>(left.size()) && left[slot]; };
    return flagged(pair.a) || flagged(pair.b);
}

}  // namespace

void ContactTracker::Reserve(size_t pairs) {
    for (std::vector<uint64_t>* keys :
         {&overlaps, &previousOverlaps, &touching, &previousTouching, &difference})
        keys->reserve(pairs);
    touchList.reserve(pairs);
    enteredList.reserve(pairs);
    exitedList.reserve(pairs);
    begunList.reserve(pairs);
}

void ContactTracker::BeginStep() {
    overlaps.clear();
    touchList.clear();
}

void ContactTracker::AddOverlap(int a, int b) {
    overlaps.push_back(Key(a, b));
}

void ContactTracker::AddTouch(int a, int b, float deepest, int source) {
    touchList.push_back({Key(a, b), deepest, source});
}

void ContactTracker::EndStep() {
    enteredList.clear();
    exitedList.clear();
    begunList.clear();

    SortUnique(overlaps);
    difference.clear();
    std::set_difference(overlaps.begin(), overlaps.end(), previousOverlaps.begin(),
                        previousOverlaps.end(), std::back_inserter(difference));
    for (uint64_t key : difference)
        enteredList.push_back(Unpack(key));
    difference.clear();
    std::set_difference(previousOverlaps.begin(), previousOverlaps.end(), overlaps.begin(),
                        overlaps.end(), std::back_inserter(difference));
    for (uint64_t key : difference)
        exitedList.push_back(Unpack(key));
    previousOverlaps.swap(overlaps);

    // Within a key the lowest separation comes first, so touchList[first] is the pair's deepest
    // contact.
    std::sort(touchList.begin(), touchList.end(), [](const Touch& x, const Touch& y) {
        return x.key != y.key ? x.key < y.key : x.deepest < y.deepest;
    });
    touching.clear();
    auto before = previousTouching.begin();
    for (size_t first = 0; first < touchList.size();) {
        const uint64_t key = touchList[first].key;
        size_t end = first + 1;
        while (end < touchList.size() && touchList[end].key == key)
            ++end;
        while (before != previousTouching.end() && *before < key)
            ++before;
        const bool wasTouching = before != previousTouching.end() && *before == key;
        // A new touch needs real penetration, but one already under way lasts while the pair is
        // still reported: deepest values of 0.01, -0.02 and 0.01 over three steps begin it once,
        // in the second.
        if (wasTouching || touchList[first].deepest < 0) {
            touching.push_back(key);
            if (!wasTouching) {
                const Pair pair = Unpack(key);
                // The run's start and length index touchList, so they hold only until the next
                // BeginStep.
                begunList.push_back(
                    {pair.a, pair.b, static_cast<int>(first), static_cast<int>(end - first)});
            }
        }
        first = end;
    }
    previousTouching.swap(touching);
}

// With its key dropped, a pair gets no exit from the next EndStep, and counts as new if it is
// reported again. remove_if keeps the sorted order that EndStep's comparisons need.
void ContactTracker::Forget(const std::vector<char>& left) {
    auto gone = [&](uint64_t key) { return Involves(key, left); };
    previousOverlaps.erase(std::remove_if(previousOverlaps.begin(), previousOverlaps.end(), gone),
                           previousOverlaps.end());
    previousTouching.erase(std::remove_if(previousTouching.begin(), previousTouching.end(), gone),
                           previousTouching.end());
}

}  // namespace cf
