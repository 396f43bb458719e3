#include "engine/physics/GridSeparation.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include <glm/geometric.hpp>

namespace cf {

namespace {

// Candidates are pairs closer than their radii plus this share of the largest radius, so that a
// ball shoved into a neighbour by an earlier pair of the same step is still pushed back.
constexpr float reachMargin = 0.1f;

}  // namespace

void GridSeparation::Clear() {
    bodies.clear();
    balls.clear();
    obstacles.clear();
    largest = 0;
}

int GridSeparation::AddBody(glm::vec2 position, float inverseMass) {
    bodies.push_back({position, position, inverseMass});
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

void GridSeparation::Solve() {
    pairs.clear();
    blocked.clear();
    touching = 0;
    if (balls.empty() || !(largest > 0)) return;
    // Two balls that overlap are at most two of the largest radii apart: with cells that wide,
    // they lie in the same cell or in neighbouring ones.
    cellSize = 2 * largest * (1 + reachMargin);
    Bucket();
    FindPairs();
    BucketObstacles();
    FindObstacles();
    Relax();
}

glm::ivec2 GridSeparation::CellOf(glm::vec2 point) const {
    return {static_cast<int>(std::floor(point.x / cellSize)),
            static_cast<int>(std::floor(point.y / cellSize))};
}

uint32_t GridSeparation::BucketOf(int x, int z) const {
    // The grid is unbounded; its cells share a table of buckets twice the number of balls.
    const uint32_t hash =
        static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(z) * 19349663u;
    return hash & bucketMask;
}

// A counting sort of the balls by bucket, which keeps the balls of a bucket in the order they were
// added.
void GridSeparation::Bucket() {
    uint32_t buckets = 1;
    while (buckets < 2 * balls.size())
        buckets <<= 1;
    bucketMask = buckets - 1;
    first.assign(buckets + 1, 0);
    bucketOfBall.resize(balls.size());
    centres.resize(balls.size());
    cells.resize(balls.size());
    for (size_t i = 0; i < balls.size(); ++i) {
        centres[i] = Centre(balls[i]);
        cells[i] = CellOf(centres[i]);
        bucketOfBall[i] = BucketOf(cells[i].x, cells[i].y);
        ++first[bucketOfBall[i] + 1];
    }
    for (uint32_t k = 0; k < buckets; ++k)
        first[k + 1] += first[k];
    sorted.resize(balls.size());
    // first[k] is used as the fill point of bucket k, then restored from the one before it.
    for (size_t i = 0; i < balls.size(); ++i) {
        const Ball& ball = balls[i];
        sorted[first[bucketOfBall[i]]++] = {
            centres[i], cells[i],   ball.radius, static_cast<int>(i),
            ball.body,  ball.group, ball.mask};
    }
    for (uint32_t k = buckets; k > 0; --k)
        first[k] = first[k - 1];
    first[0] = 0;
}

// Every pair is found once, from the ball whose cell comes first: the balls after it in its own
// cell, and those of the four neighbouring cells that lie ahead (right, and the row below). A
// bucket may hold balls of other cells that hash alike; only the cell's own ones count.
void GridSeparation::FindPairs() {
    constexpr glm::ivec2 ahead[] = {{1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    for (uint32_t k = 0; k < sorted.size(); ++k) {
        const Packed& a = sorted[k];
        const uint32_t bucket = bucketOfBall[a.ball];
        PairWith(a, k + 1, first[bucket + 1], a.cell);
        for (const glm::ivec2 offset : ahead) {
            const glm::ivec2 cell = a.cell + offset;
            const uint32_t other = BucketOf(cell.x, cell.y);
            PairWith(a, first[other], first[other + 1], cell);
        }
    }
}

void GridSeparation::PairWith(const Packed& a, uint32_t from, uint32_t to, glm::ivec2 cell) {
    const float margin = reachMargin * largest;
    for (uint32_t k = from; k < to; ++k) {
        const Packed& b = sorted[k];
        if (b.cell != cell || b.body == a.body || !(a.group & b.mask) || !(b.group & a.mask))
            continue;
        const glm::vec2 apart = b.centre - a.centre;
        const float reach = a.radius + b.radius;
        const float candidate = reach + margin;
        const float distanceSquared = glm::dot(apart, apart);
        if (distanceSquared >= candidate * candidate) continue;
        if (distanceSquared < reach * reach) ++touching;
        pairs.push_back({a.body, b.body, balls[a.ball].offset, balls[b.ball].offset, reach});
    }
}

// Each obstacle goes into the bucket of every cell that a ball touching it can have its centre
// in, so a ball looks in its own cell's bucket only.
void GridSeparation::BucketObstacles() {
    obstacleCells.clear();
    for (size_t o = 0; o < obstacles.size(); ++o) {
        const Obstacle& obstacle = obstacles[o];
        const glm::vec2 v{-obstacle.u.y, obstacle.u.x};
        const glm::vec2 extent = glm::abs(obstacle.u) * obstacle.half.x +
                                 glm::abs(v) * obstacle.half.y +
                                 glm::vec2(obstacle.radius + largest * (1 + reachMargin));
        const glm::ivec2 low = CellOf(obstacle.centre - extent);
        const glm::ivec2 high = CellOf(obstacle.centre + extent);
        for (int z = low.y; z <= high.y; ++z)
            for (int x = low.x; x <= high.x; ++x)
                obstacleCells.push_back({BucketOf(x, z), static_cast<int>(o)});
    }
    obstacleFirst.assign(bucketMask + 2, 0);
    for (const auto& [bucket, o] : obstacleCells)
        ++obstacleFirst[bucket + 1];
    for (uint32_t k = 0; k <= bucketMask; ++k)
        obstacleFirst[k + 1] += obstacleFirst[k];
    obstacleSorted.resize(obstacleCells.size());
    for (const auto& [bucket, o] : obstacleCells)
        obstacleSorted[obstacleFirst[bucket]++] = o;
    for (uint32_t k = bucketMask + 1; k > 0; --k)
        obstacleFirst[k] = obstacleFirst[k - 1];
    obstacleFirst[0] = 0;
}

void GridSeparation::FindObstacles() {
    if (obstacles.empty()) return;
    for (size_t i = 0; i < balls.size(); ++i) {
        const Ball& ball = balls[i];
        const uint32_t bucket = bucketOfBall[i];
        for (uint32_t k = obstacleFirst[bucket]; k < obstacleFirst[bucket + 1]; ++k) {
            const int o = obstacleSorted[k];
            if (ball.group & obstacles[o].stops) blocked.push_back({static_cast<int>(i), o});
        }
    }
}

void GridSeparation::PushOut(const Ball& ball, const Obstacle& obstacle) {
    Body& body = bodies[ball.body];
    if (body.inverseMass <= 0) return;
    const glm::vec2 v{-obstacle.u.y, obstacle.u.x};
    const glm::vec2 offset = Centre(ball) - obstacle.centre;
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
    for (int pass = 0; pass < passes; ++pass) {
        for (const Contact& pair : pairs) {
            Body& bodyA = bodies[pair.a];
            Body& bodyB = bodies[pair.b];
            const float weight = bodyA.inverseMass + bodyB.inverseMass;
            if (weight <= 0) continue;
            glm::vec2 apart = (bodyB.position + pair.offsetB) - (bodyA.position + pair.offsetA);
            // Most candidates of a settled crowd are apart: they cost no square root.
            if (glm::dot(apart, apart) >= pair.reach * pair.reach) continue;
            const float distance = glm::length(apart);
            const float overlap = pair.reach - distance;
            if (overlap <= 0) continue;
            // Two centres on one spot: apart along x, the later ball to the positive side, so the
            // outcome does not hang on rounding.
            apart = distance > 1e-6f ? apart / distance : glm::vec2(1, 0);
            const glm::vec2 push = apart * (relaxation * overlap / weight);
            bodyA.position -= push * bodyA.inverseMass;
            bodyB.position += push * bodyB.inverseMass;
        }
        for (const Pair& pair : blocked)
            PushOut(balls[pair.a], obstacles[pair.b]);
    }
}

}  // namespace cf
