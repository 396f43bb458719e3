#include <gtest/gtest.h>

#include <random>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/physics/GridSeparation.h"

namespace cf {
namespace {

struct Ball {
    glm::vec2 centre;
    float radius;
    int body;
};

// Pairs of balls of different bodies that overlap, every pair looked at.
int TouchingByHand(const std::vector<Ball>& balls) {
    int count = 0;
    for (size_t i = 0; i < balls.size(); ++i)
        for (size_t j = i + 1; j < balls.size(); ++j) {
            const glm::vec2 apart = balls[j].centre - balls[i].centre;
            const float reach = balls[i].radius + balls[j].radius;
            if (balls[i].body != balls[j].body && glm::dot(apart, apart) < reach * reach) ++count;
        }
    return count;
}

struct Mix {
    const char* name;
    int bodies;
    float spread;     // side of the square the bodies stand in
    float bigShare;   // of the bodies, those with a big first ball
    float bigRadius;  // a brute's core, or a boss's
    int strays;       // bodies far off, folded onto the grid's border
};

// The grid is sized by the usual ball and the big ones search round themselves: whatever the mix,
// every touching pair is found, big with small, big with big, across cells and folded strays.
TEST(GridSeparation, FindsEveryTouchingPairWhateverTheMixOfSizes) {
    const Mix mixes[] = {
        {"one size", 400, 20, 0, 0.4f, 0},
        {"a few brutes", 400, 20, 0.1f, 0.8f, 0},
        {"a boss among runners", 300, 12, 0.01f, 1.6f, 0},
        {"half of them big", 300, 16, 0.5f, 0.9f, 0},
        {"strays far off", 300, 14, 0.1f, 0.8f, 40},
        {"a packed crowd", 2000, 25, 0.15f, 0.8f, 0},
    };
    for (const Mix& mix : mixes) {
        std::mt19937 random(17);
        std::uniform_real_distribution<float> across(0, mix.spread);
        std::uniform_real_distribution<float> unit(0, 1);
        std::vector<Ball> balls;
        GridSeparation grid;
        for (int body = 0; body < mix.bodies + mix.strays; ++body) {
            glm::vec2 at{across(random), across(random)};
            if (body >= mix.bodies) at *= 1e5f * unit(random);
            grid.AddBody(at, 1);
            const bool big = unit(random) < mix.bigShare;
            const float core = big ? mix.bigRadius : 0.3f + 0.15f * unit(random);
            // Bodies of one ball and of three, as runners and crawlers are.
            const int count = body % 3 == 0 ? 3 : 1;
            for (int b = 0; b < count; ++b) {
                const glm::vec2 offset{0, -0.7f * static_cast<float>(b)};
                const float radius = b == 0 ? core : 0.3f;
                grid.AddBall(offset, radius, 1, 1);
                balls.push_back({at + offset, radius, body});
            }
        }
        grid.Solve();
        EXPECT_EQ(grid.touchingPairs(), TouchingByHand(balls)) << mix.name;
    }
}

}  // namespace
}  // namespace cf
