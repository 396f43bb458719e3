#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "creatures/BodyLinks.h"

namespace cf {
namespace {

constexpr float radiusMin = 0.5f;
constexpr float radiusMax = 1.0f;
constexpr float spacing = 0.95f;

// The k-th neighbour of the origin on the body's hexagonal grid, k counting 60 degrees.
glm::vec3 Around(int k, float distance = spacing) {
    const float angle = static_cast<float>(k) * 3.14159265f / 3.0f;
    return {distance * std::cos(angle), 0.0f, distance * std::sin(angle)};
}

// Six places drawn as a closed ring around an empty cell: each next to the one before, the last
// also next to the first.
std::vector<glm::vec3> Ring() {
    std::vector<glm::vec3> ring;
    for (int k = 0; k < 6; ++k)
        ring.push_back(Around(k));
    return ring;
}

TEST(BodyLinks, RangeCountsLinksAndEndsOnBrokenChains) {
    EXPECT_EQ(BodyLinks::Range({-1, 0, 1, 2}, 3), 3);
    EXPECT_EQ(BodyLinks::Range({-1, 0, 1, 2}, 0), 0);
    EXPECT_EQ(BodyLinks::Range({-1, 0, 3, 2}, 2), -1);  // 2 and 3 hang from each other
    EXPECT_EQ(BodyLinks::Range({-1, 0, 7}, 2), -1);     // leads out of the list
    EXPECT_EQ(BodyLinks::Range({-1, 1}, 1), -1);        // hangs from itself
    EXPECT_EQ(BodyLinks::Range({}, 0), 0);
}

TEST(BodyLinks, SoundLayoutsAreLeftAlone) {
    // The ring as drawn, and as linked by play (place 4 re-hung from place 5).
    for (std::vector<int> indices : {std::vector<int>{-1, 0, 1, 2, 3, 0}, {-1, 0, 1, 2, 5, 0}}) {
        std::vector<glm::vec3> points = Ring();
        const std::vector<int> before = indices;
        EXPECT_TRUE(BodyLinks::IsSound(points, indices, radiusMin, radiusMax));
        EXPECT_FALSE(BodyLinks::Repair(points, indices, radiusMin, radiusMax));
        EXPECT_EQ(indices, before);
        EXPECT_EQ(points.size(), 6u);
    }
    std::vector<glm::vec3> none;
    std::vector<int> noIndices;
    EXPECT_FALSE(BodyLinks::Repair(none, noIndices, radiusMin, radiusMax));
}

TEST(BodyLinks, RingClearedAndRedrawnIsReHungInsteadOfLooping) {
    // A later build phase removes place 5 while place 4 still hangs from index 5; the next place
    // is drawn next to place 4 alone, hangs from it, and the two form a loop.
    std::vector<glm::vec3> points = Ring();
    points[5] = Around(4, 2 * spacing);
    std::vector<int> indices = {-1, 0, 1, 2, 5, 4};
    ASSERT_EQ(BodyLinks::Range(indices, 4), -1);

    EXPECT_TRUE(BodyLinks::Repair(points, indices, radiusMin, radiusMax));
    EXPECT_EQ(indices, (std::vector<int>{-1, 0, 1, 2, 3, 4}));
    EXPECT_EQ(points.size(), 6u);
    EXPECT_TRUE(BodyLinks::IsSound(points, indices, radiusMin, radiusMax));
}

struct Damage {
    std::string name;
    std::vector<glm::vec3> points;
    std::vector<int> indices;
    std::vector<int> repaired;
    size_t kept;
};

// A straight row of places along x: 0 at the origin, each next to the one before.
std::vector<glm::vec3> Row(int count) {
    std::vector<glm::vec3> row;
    for (int k = 0; k < count; ++k)
        row.push_back({spacing * static_cast<float>(k), 0, 0});
    return row;
}

TEST(BodyLinks, DamagedSavesAreRepaired) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<glm::vec3> withFar = Row(3);
    withFar.push_back({20, 0, 0});
    std::vector<glm::vec3> withTwin = Row(3);
    withTwin.insert(withTwin.begin() + 2, glm::vec3(spacing + 0.1f, 0, 0));
    std::vector<glm::vec3> withNan = Row(3);
    withNan.insert(withNan.begin() + 1, glm::vec3(nan, 0, 0));
    std::vector<glm::vec3> nanFirst = Row(3);
    nanFirst[0].x = nan;
    const std::vector<Damage> cases = {
        {"fewer indices than points", Row(4), {-1, 0}, {-1, 0, 1, 2}, 4},
        {"more indices than points", Row(2), {-1, 0, 1, 1}, {-1, 0}, 2},
        {"no parent mark on place 0", Row(3), {2, 0, 1}, {-1, 0, 1}, 3},
        {"parent out of range", Row(3), {-1, 0, 9}, {-1, 0, 1}, 3},
        {"negative parent", Row(3), {-1, 0, -4}, {-1, 0, 1}, 3},
        {"hangs from itself", Row(3), {-1, 1, 1}, {-1, 0, 1}, 3},
        {"parent not a neighbour", Row(3), {-1, 0, 0}, {-1, 0, 1}, 3},
        {"place out of reach dropped", withFar, {-1, 0, 1, 2}, {-1, 0, 1}, 3},
        {"place on top of another dropped", withTwin, {-1, 0, 1, 1}, {-1, 0, 1}, 3},
        {"place not finite dropped", withNan, {-1, 0, 0, 2}, {-1, 0, 1}, 3},
        {"first place not finite: nothing reaches it", nanFirst, {-1, 0, 1}, {}, 0},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<glm::vec3> points = c.points;
        std::vector<int> indices = c.indices;
        EXPECT_FALSE(BodyLinks::IsSound(points, indices, radiusMin, radiusMax));
        EXPECT_TRUE(BodyLinks::Repair(points, indices, radiusMin, radiusMax));
        EXPECT_EQ(indices, c.repaired);
        EXPECT_EQ(points.size(), c.kept);
        EXPECT_TRUE(BodyLinks::IsSound(points, indices, radiusMin, radiusMax));
    }
}

TEST(BodyLinks, RepairKeepsAParentOnAShortestChainAndReplacesOneThatIsNot) {
    // Place 3 is two links from place 0 through place 1 or place 2; its saved parent 2 is as good
    // as the lower-indexed 1 and stays. Place 4 hangs from itself and is re-hung from place 0.
    std::vector<glm::vec3> points = {glm::vec3(0), Around(0), Around(1), Around(0) + Around(1),
                                     Around(3)};
    std::vector<int> indices = {-1, 0, 0, 2, 4};
    EXPECT_TRUE(BodyLinks::Repair(points, indices, radiusMin, radiusMax));
    EXPECT_EQ(indices, (std::vector<int>{-1, 0, 0, 2, 0}));
}

}  // namespace
}  // namespace cf
