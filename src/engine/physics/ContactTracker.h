#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cf {

// Turns each step's touching collider pairs into begin and end events by comparing them with the
// last step's. Colliders are named by their slot in the physics system's table.
//
// Trigger pairs count while they overlap (some contact point at a distance below 0; Bullet also
// keeps points up to 0.02 apart). Solid pairs begin when they overlap and last while their
// manifold keeps any point, so a resting touch that hovers around distance 0 begins once rather
// than every other step.
class ContactTracker {
public:
    struct Pair {
        int a;
        int b;
    };
    // One manifold's worth of a solid pair; source is the caller's reference to it.
    struct Touch {
        uint64_t key;
        float deepest;
        int source;
    };
    // A begun solid pair and its touches: touches()[first] .. [first + count - 1].
    struct Begin {
        int a;
        int b;
        int first;
        int count;
    };

    // Room for this many overlaps and as many touches in a step.
    void Reserve(size_t pairs);
    void BeginStep();
    void AddOverlap(int a, int b);
    void AddTouch(int a, int b, float deepest, int source);
    void EndStep();
    // Drops every remembered pair of a flagged slot, so it ends without an exit.
    void Forget(const std::vector<char>& left);

    // Results of the last EndStep, each in ascending pair order (a < b).
    const std::vector<Pair>& entered() const { return enteredList; }
    const std::vector<Pair>& exited() const { return exitedList; }
    const std::vector<Begin>& begun() const { return begunList; }
    const std::vector<Touch>& touches() const { return touchList; }
    size_t overlapCount() const { return previousOverlaps.size(); }
    size_t touchingCount() const { return previousTouching.size(); }

private:
    std::vector<uint64_t> overlaps, previousOverlaps;
    std::vector<uint64_t> touching, previousTouching;
    std::vector<Touch> touchList;
    std::vector<Pair> enteredList, exitedList;
    std::vector<Begin> begunList;
    std::vector<uint64_t> difference;  // EndStep's working list, kept for its storage
};

}  // namespace cf
