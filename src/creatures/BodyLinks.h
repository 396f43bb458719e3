#pragma once

#include <vector>

#include <glm/vec3.hpp>

namespace cf {

// The body's saved layout as two parallel lists: the places of its cells and, for each place, the
// place it hangs from (-1 for place 0). A sound layout is a tree: every chain of links ends at
// place 0, every link joins two neighbours, and no two places crowd each other. A damaged or old
// save, or a clear that removed a place other places still hung from, can break that; following
// such links never ends and the cells would trail a loop instead of the body.
class BodyLinks {
public:
    // Links from place j to place 0, or -1 when the chain leaves the lists or runs in a loop.
    // Ends after at most indices.size() steps.
    static int Range(const std::vector<int>& indices, int j);

    // True when the lists have one entry per place and form a tree of neighbours (within
    // radiusMax) rooted at place 0, with no two finite places within radiusMin of each other.
    static bool IsSound(const std::vector<glm::vec3>& points, const std::vector<int>& indices,
                        float radiusMin, float radiusMax);

    // Makes an unsound layout sound and reports whether anything changed. Places that are not
    // finite or crowd an earlier place are dropped; every other place is re-hung from a neighbour
    // on a shortest chain to place 0 (its old parent when that one is on such a chain, else the
    // lowest-indexed one); places that no chain reaches are dropped. The kept places keep their
    // order. A sound layout is left exactly as it is.
    static bool Repair(std::vector<glm::vec3>& points, std::vector<int>& indices, float radiusMin,
                       float radiusMax);
};

}  // namespace cf
