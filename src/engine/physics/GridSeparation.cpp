#include "engine/physics/GridSeparation.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include <glm/common.hpp>

#include <glm/geometric.hpp>

namespace cf {

namespace {

// Candidates are pairs closer than their radii plus this share of the largest radius, so that a
// ball shoved into a neighbour by an earlier pair of the same step is still pushed back.
constexpr float reachMargin = 0.1f;
// A ball this much wider than the average one is big: a crowd's brute among its runners.
constexpr float bigShare = 1.5f;

// The part of a push against a step that holds it back: the push itself if it comes from ahead,
// nothing if from behind. Which of the two it is is as good as random in a crowd, so this is
// arithmetic (exactly the larger of the push and 0) that a compiler cannot turn into a branch
// guessed wrong every other time.
float Ahead(float against) {
    return 0.5f * (against + std::abs(against));
}

}  // namespace

void GridSeparation::Clear() {
    bodies.clear();
    balls.clear();
    obstacles.clear();
    largest = 0;
}

int GridSeparation::AddBody(glm::vec2 position, float inverseMass, glm::vec2 step) {
    const float length = glm::dot(step, step);
    const glm::vec2 against = length > 1e-12f ? step / length : glm::vec2(0);
    bodies.push_back({position, inverseMass, against, 0, position});
    return static_cast<int>(bodies.size()) - 1;
}

void GridSeparation::AddBall(glm::vec2 offset, float radius, uint32_t group, uint32_t mask) {
    balls.push_back({offset, radius, static_cast<int>(bodies.size()) - 1, group, mask});
    largest = std::max(largest, radius);
}

void GridSeparation::AddObstacle(glm::vec2 centre, glm::vec2 u, glm::vec2 half, float radius,
                                 uint32_t stops) {
    obstacles.push_back({centre, u, half, radius, stops});
}

void GridSeparation::Reserve(size_t ballCount) {
    bodies.reserve(ballCount);
    balls.reserve(ballCount);
    // A crowd packed round the creature holds about two candidate pairs a ball at 2,000 enemies,
    // and more the deeper it packs: room for two, so that the common sizes never grow it in play.
    pairs.reserve(2 * ballCount);
    blocked.reserve(ballCount);
    sorted.reserve(ballCount);
    nearby.reserve(ballCount);
    cellOfBall.reserve(ballCount);
    centres.reserve(ballCount);
}

void GridSeparation::Solve() {
    pairs.clear();
    blocked.clear();
    touching = 0;
    if (balls.empty() || !(largest > 0)) {
        order.resize(bodies.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<int>(i);
        return;
    }
    margin = reachMargin * largest;
    common = CommonRadius();
    // Two balls of the common size that overlap lie in the same cell or in neighbouring ones; a
    // bigger ball looks as far round itself as its reach needs.
    cellSize = 2 * (common + margin);
    LayGrid();
    Bucket();
    // A cell row's balls, at most all of them, as the pair search lists the near ones.
    nearby.resize(sorted.size());
    OrderBodies();
    FindPairs();
    BucketObstacles();
    FindObstacles();
    Relax();
}

// Cells as wide as the largest ball would hold several of the usual ones each, and every ball
// would test them all: the grid is sized by the largest ball that is not much bigger than the
// average, and the few bigger ones search round themselves.
float GridSeparation::CommonRadius() const {
    double sum = 0;
    for (const Ball& ball : balls)
        sum += ball.radius;
    const float cap = bigShare * static_cast<float>(sum / static_cast<double>(balls.size()));
    float result = 0;
    for (const Ball& ball : balls)
        if (ball.radius <= cap) result = std::max(result, ball.radius);
    return result > 0 ? result : largest;
}

// A cell outside the grid counts as the nearest one inside it: neighbours stay neighbours (or
// share a cell), so no pair is lost, however far a ball strays.
uint32_t GridSeparation::IndexOf(glm::ivec2 cell) const {
    const glm::ivec2 at = glm::clamp(cell - origin, glm::ivec2(0), extent - 1);
    return static_cast<uint32_t>(at.y * stride + at.x + 1);
}

// The grid covers the ground the balls stand on. A crowd keeps to the ground round the creature,
// but one ball far off would stretch that over empty cells: beyond a few cells per ball the grid
// keeps to the middle of that ground and the strays share its border cells.
void GridSeparation::LayGrid() {
    centres.resize(balls.size());
    glm::ivec2 low{std::numeric_limits<int>::max()};
    glm::ivec2 high{std::numeric_limits<int>::min()};
    for (size_t i = 0; i < balls.size(); ++i) {
        centres[i] = Centre(balls[i]);
        const glm::ivec2 cell = CellOf(centres[i]);
        low = glm::min(low, cell);
        high = glm::max(high, cell);
    }
    boxLow = low;
    boxHigh = high;
    // Room for the cells is kept from step to step: the bound moves only when the crowd doubles.
    const double most = std::max(65536.0, 4.0 * std::bit_ceil(balls.size()));
    first.reserve(static_cast<size_t>(most) + 1);
    obstacleFirst.reserve(static_cast<size_t>(most) + 1);
    auto cellsOf = [](glm::dvec2 size) { return (size.x + 2) * (size.y + 1); };
    const glm::dvec2 box = glm::dvec2(high - low) + 1.0;
    glm::dvec2 size = box;
    if (cellsOf(box) > most) {
        size = glm::max(glm::floor(box * std::sqrt(most / cellsOf(box))), 1.0);
        while (cellsOf(size) > most)
            size = glm::max(size - (size.x >= size.y ? glm::dvec2(1, 0) : glm::dvec2(0, 1)), 1.0);
    }
    extent = glm::ivec2(size);
    origin = low + glm::ivec2((box - size) / 2.0);
    stride = extent.x + 2;
}

// A counting sort of the balls by cell, row by row, which keeps the balls of a cell in the order
// they were added.
void GridSeparation::Bucket() {
    const uint32_t cellCount = static_cast<uint32_t>(stride * (extent.y + 1));
    first.assign(cellCount + 1, 0);
    cellOfBall.resize(balls.size());
    for (size_t i = 0; i < balls.size(); ++i) {
        cellOfBall[i] = IndexOf(CellOf(centres[i]));
        ++first[cellOfBall[i] + 1];
    }
    for (uint32_t k = 0; k < cellCount; ++k)
        first[k + 1] += first[k];
    sorted.resize(balls.size());
    // first[k] is used as the fill point of cell k, then restored from the one before it.
    for (size_t i = 0; i < balls.size(); ++i) {
        const Ball& ball = balls[i];
        sorted[first[cellOfBall[i]]++] = {centres[i], ball.offset, ball.radius, cellOfBall[i],
                                          ball.body,  ball.group,  ball.mask};
    }
    for (uint32_t k = cellCount; k > 0; --k)
        first[k] = first[k - 1];
    first[0] = 0;
}

// Bodies are numbered in the order their first ball comes in, and the members follow the sorted
// balls: neighbours on the ground are neighbours in memory.
void GridSeparation::OrderBodies() {
    order.assign(bodies.size(), -1);
    added.clear();
    for (size_t k = 0; k < sorted.size(); ++k) {
        Packed& ball = sorted[k];
        int& at = order[ball.body];
        if (at < 0) {
            at = static_cast<int>(added.size());
            added.push_back(bodies[ball.body]);
        }
        ball.body = at;
    }
    for (size_t i = 0; i < bodies.size(); ++i)
        if (order[i] < 0) {
            order[i] = static_cast<int>(added.size());
            added.push_back(bodies[i]);
        }
    bodies.swap(added);
}

// Every pair of common balls is found once, from the ball whose cell comes first: the balls
// after it in its own cell and the cell to its right, which follow it in memory, and those of the
// three cells of the row below, which lie side by side too. A pair with a big ball is found by
// the big one, which looks at every cell its reach covers, row by row.
void GridSeparation::FindPairs() {
    const uint32_t below = static_cast<uint32_t>(stride);
    for (uint32_t k = 0; k < sorted.size(); ++k) {
        const Packed& a = sorted[k];
        if (a.radius > common) {
            PairBig(a, k);
            continue;
        }
        PairWith<false>(a, k + 1, first[a.cell + 2], k);
        PairWith<false>(a, first[a.cell + below - 1], first[a.cell + below + 2], k);
    }
}

void GridSeparation::PairBig(const Packed& a, uint32_t at) {
    const glm::vec2 reach(a.radius + largest + margin);
    const glm::ivec2 low = glm::clamp(CellOf(a.centre - reach) - origin, glm::ivec2(0), extent - 1);
    const glm::ivec2 high =
        glm::clamp(CellOf(a.centre + reach) - origin, glm::ivec2(0), extent - 1);
    for (int z = low.y; z <= high.y; ++z) {
        const uint32_t row = static_cast<uint32_t>(z * stride + 1);
        PairWith<true>(a, first[row + low.x], first[row + high.x + 1], at);
    }
}

template <bool big>
void GridSeparation::PairWith(const Packed& of, uint32_t from, uint32_t to, uint32_t at) {
    // Copies, since a store into the pair list could otherwise be taken to change them.
    const Packed a = of;
    const Packed* balls = sorted.data();
    const float commonRadius = common;
    const float extra = margin;
    const float share = relaxation;
    const Body* moving = bodies.data();
    // Most balls of the neighbouring cells are too far off, and which of them is near is a coin
    // toss that a branch would guess wrong about every other ball: the near ones are listed
    // first without a branch, and only they are looked at closely.
    uint32_t* near = nearby.data();
    uint32_t found = 0;
    for (uint32_t k = from; k < to; ++k) {
        const glm::vec2 apart = balls[k].centre - a.centre;
        const float candidate = (a.radius + balls[k].radius) + extra;
        near[found] = k;
        found += glm::dot(apart, apart) < candidate * candidate;
    }
    int touched = 0;
    for (uint32_t i = 0; i < found; ++i) {
        const uint32_t k = near[i];
        const Packed& b = balls[k];
        const glm::vec2 apart = b.centre - a.centre;
        const float reach = a.radius + b.radius;
        const float distanceSquared = glm::dot(apart, apart);
        // A big ball finds its pairs itself; two big ones, the first of them.
        if (b.radius > commonRadius && (!big || k <= at)) continue;
        if (b.body == a.body || !(a.group & b.mask) || !(b.group & a.mask)) continue;
        if (distanceSquared < reach * reach) ++touched;
        // Two bodies that nothing pushes (both kinematic) are left where they are.
        const float weight = moving[a.body].inverseMass + moving[b.body].inverseMass;
        if (weight > 0)
            pairs.push_back({a.body, b.body, b.offset - a.offset, reach, share / weight});
    }
    touching += touched;
}

// Each obstacle goes into every cell that a ball touching it can have its centre in, so a ball
// looks in its own cell only. Scenery beyond the ground the balls cover is left out.
void GridSeparation::BucketObstacles() {
    obstacleCells.clear();
    auto reachOf = [&](const Obstacle& obstacle) {
        const glm::vec2 v{-obstacle.u.y, obstacle.u.x};
        return glm::abs(obstacle.u) * obstacle.half.x + glm::abs(v) * obstacle.half.y +
               glm::vec2(obstacle.radius + largest * (1 + reachMargin));
    };
    // As the crowd walks, more or less of the scenery lies in its ground: room for all of it, so
    // that walking on allocates nothing.
    size_t spanned = 0;
    for (const Obstacle& obstacle : obstacles) {
        const glm::vec2 reach = reachOf(obstacle);
        const glm::ivec2 span =
            CellOf(obstacle.centre + reach) - CellOf(obstacle.centre - reach) + 1;
        spanned += static_cast<size_t>(span.x) * static_cast<size_t>(span.y);
    }
    obstacleCells.reserve(spanned);
    for (size_t o = 0; o < obstacles.size(); ++o) {
        const Obstacle& obstacle = obstacles[o];
        const glm::vec2 reach = reachOf(obstacle);
        const glm::ivec2 low = glm::max(CellOf(obstacle.centre - reach), boxLow);
        const glm::ivec2 high = glm::min(CellOf(obstacle.centre + reach), boxHigh);
        if (low.x > high.x || low.y > high.y) continue;
        // Cells outside the grid fold onto its border: each grid cell once.
        const glm::ivec2 from = glm::clamp(low - origin, glm::ivec2(0), extent - 1);
        const glm::ivec2 to = glm::clamp(high - origin, glm::ivec2(0), extent - 1);
        for (int z = from.y; z <= to.y; ++z)
            for (int x = from.x; x <= to.x; ++x)
                obstacleCells.push_back(
                    {static_cast<uint32_t>(z * stride + x + 1), static_cast<int>(o)});
    }
    const uint32_t cellCount = static_cast<uint32_t>(stride * (extent.y + 1));
    obstacleFirst.assign(cellCount + 1, 0);
    if (obstacleCells.empty()) return;
    for (const auto& [cell, o] : obstacleCells)
        ++obstacleFirst[cell + 1];
    for (uint32_t k = 0; k < cellCount; ++k)
        obstacleFirst[k + 1] += obstacleFirst[k];
    obstacleSorted.resize(obstacleCells.size());
    for (const auto& [cell, o] : obstacleCells)
        obstacleSorted[obstacleFirst[cell]++] = o;
    for (uint32_t k = cellCount; k > 0; --k)
        obstacleFirst[k] = obstacleFirst[k - 1];
    obstacleFirst[0] = 0;
}

void GridSeparation::FindObstacles() {
    if (obstacleCells.empty()) return;
    for (size_t i = 0; i < sorted.size(); ++i) {
        const Packed& ball = sorted[i];
        for (uint32_t k = obstacleFirst[ball.cell]; k < obstacleFirst[ball.cell + 1]; ++k) {
            const int o = obstacleSorted[k];
            if (ball.group & obstacles[o].stops) blocked.push_back({static_cast<int>(i), o});
        }
    }
}

void GridSeparation::PushOut(const Packed& ball, const Obstacle& obstacle) {
    Body& body = bodies[ball.body];
    if (body.inverseMass <= 0) return;
    const glm::vec2 v{-obstacle.u.y, obstacle.u.x};
    const glm::vec2 offset = body.position + ball.offset - obstacle.centre;
    const glm::vec2 local{glm::dot(offset, obstacle.u), glm::dot(offset, v)};
    const glm::vec2 nearest = glm::clamp(local, -obstacle.half, obstacle.half);
    const glm::vec2 outside = local - nearest;
    const float reach = obstacle.radius + ball.radius;
    glm::vec2 normal;
    float depth;
    if (outside != glm::vec2(0)) {
        const float distance = glm::length(outside);
        if (distance >= reach) return;
        normal = outside / distance;
        depth = reach - distance;
    } else {
        // The centre inside the rectangle: out through the nearer side.
        const glm::vec2 inside = obstacle.half - glm::abs(local);
        const bool alongU = inside.x < inside.y;
        normal = alongU ? glm::vec2(local.x < 0 ? -1 : 1, 0) : glm::vec2(0, local.y < 0 ? -1 : 1);
        depth = (alongU ? inside.x : inside.y) + reach;
    }
    body.position += (normal.x * obstacle.u + normal.y * v) * depth;
}

void GridSeparation::Relax() {
    Body* moving = bodies.data();
    for (int pass = 0; pass < passes; ++pass) {
        for (const Contact& pair : pairs) {
            Body& bodyA = moving[pair.a];
            Body& bodyB = moving[pair.b];
            const glm::vec2 apart = bodyB.position - bodyA.position + pair.offset;
            const float reach = pair.reach;
            const float distanceSquared = glm::dot(apart, apart);
            // Most candidates of a settled crowd are apart: they cost no square root.
            if (distanceSquared >= reach * reach) continue;
            glm::vec2 push;
            if (distanceSquared > 1e-12f) {
                // The overlap over the distance, reach / distance - 1, as reach / distance squared
                // times the distance: the division and the square root need not wait on each
                // other, and a deep crowd's passes, each push waiting on the last one's body,
                // wait on little else.
                const float beyond = reach / distanceSquared * std::sqrt(distanceSquared) - 1;
                if (beyond <= 0) continue;
                push = apart * (pair.share * beyond);
            } else {
                // Two centres on one spot: apart along x, the later ball to the positive side, so
                // the outcome does not hang on rounding.
                push = glm::vec2(pair.share * (reach - std::sqrt(distanceSquared)), 0);
            }
            bodyA.position -= push * bodyA.inverseMass;
            bodyB.position += push * bodyB.inverseMass;
            // Only a push from the ball ahead counts against a step; one from behind is no help.
            bodyA.held += Ahead(glm::dot(push, bodyA.against)) * bodyA.inverseMass;
            bodyB.held += Ahead(-glm::dot(push, bodyB.against)) * bodyB.inverseMass;
        }
        for (const Pair& pair : blocked)
            PushOut(sorted[pair.a], obstacles[pair.b]);
    }
}

}  // namespace cf
