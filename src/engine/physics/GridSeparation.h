#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <glm/common.hpp>
#include <glm/vec2.hpp>

namespace cf {

// Pushes overlapping balls of different bodies apart on the ground plane, the way a crowd
// shoulders through itself: each step the balls go into the cells of a uniform grid as wide as
// the usual ball (bigger ones search round themselves), laid over the ground they cover row by row,
// the pairs that overlap in neighbouring cells are found once, and a fixed number of relaxation
// passes moves each pair's bodies apart along the line between the centres, the lighter body
// further. Fixed obstacles have the last word in every pass: a ball inside one is put back on its
// surface, so a crowd pressing on a wall cannot squeeze its front row through it. Every list keeps
// its storage from step to step, and the order of the pairs follows from the order the balls were
// added in and where they are, so a step allocates nothing once the crowd has reached its size and
// gives the same result every time.
class GridSeparation {
public:
    // Share of an overlap removed by one pass; below 1 so that a ball wedged between two others
    // settles rather than bounces between them.
    float relaxation = 0.8f;
    int passes = 4;

    // Room for this many balls and two contacts for each, kept from step to step.
    void Reserve(size_t ballCount);
    void Clear();
    // inverseMass 0: never pushed (kinematic), but still pushes. step: how it moved since the last
    // separation, so that what holds it back can be told apart from what carries it along.
    // Returns the body's index.
    int AddBody(glm::vec2 position, float inverseMass, glm::vec2 step = glm::vec2(0));
    // A ball of the body last added, offset from its position. group and mask are layer bits:
    // two balls are pushed apart only if each one's group is in the other's mask.
    void AddBall(glm::vec2 offset, float radius, uint32_t group, uint32_t mask);
    // A fixed obstacle seen from above: a rectangle of half sizes `half` along the unit axes u
    // and v, rounded by `radius` (a ball has no rectangle, an upright capsule neither). It stops
    // the balls whose group is in `stops`.
    void AddObstacle(glm::vec2 centre, glm::vec2 u, glm::vec2 half, float radius, uint32_t stops);
    void Solve();

    int bodyCount() const { return static_cast<int>(bodies.size()); }
    glm::vec2 position(int body) const { return Solved(body).position; }
    bool moved(int body) const { return Solved(body).position != Solved(body).start; }
    // The pushes against its step, summed over the passes, as a share of the step.
    float held(int body) const { return Solved(body).held; }
    // Pairs of balls that overlapped when Solve began.
    int touchingPairs() const { return touching; }

private:
    struct Body {
        glm::vec2 position;
        float inverseMass;
        // Its step over its length squared: a push's share of the step against it is a dot away.
        glm::vec2 against;
        float held;
        glm::vec2 start;
    };
    struct Ball {
        glm::vec2 offset;
        float radius;
        int body;
        uint32_t group;
        uint32_t mask;
    };
    struct Pair {
        int a;
        int b;
    };
    // A candidate pair as the passes need it: the bodies, where b's ball sits from a's with both
    // bodies at one spot, how close the centres may come and the share of an overlap each unit
    // of inverse mass moves (the relaxation over the pair's inverse masses), so a pass reads one
    // record and two bodies. The bodies are numbered in the order their balls lie on the ground,
    // so those two are near the last ones.
    struct Contact {
        int a;
        int b;
        glm::vec2 offset;
        float reach;
        float share;
    };
    // A ball as the pair search reads it, kept in cell order so that the balls of a row of cells
    // lie side by side in memory.
    struct Packed {
        glm::vec2 centre;
        glm::vec2 offset;
        float radius;
        uint32_t cell;
        int body;
        uint32_t group;
        uint32_t mask;
    };
    struct Obstacle {
        glm::vec2 centre;
        glm::vec2 u;
        glm::vec2 half;
        float radius;
        uint32_t stops;
    };

    void LayGrid();
    void Bucket();
    void OrderBodies();
    void FindPairs();
    float CommonRadius() const;
    void PairBig(const Packed& a, uint32_t at);
    // Pairs of a ball with the sorted balls from .. to - 1; at is its own place among them.
    template <bool big>
    void PairWith(const Packed& of, uint32_t from, uint32_t to, uint32_t at);
    void BucketObstacles();
    void FindObstacles();
    void Relax();
    void PushOut(const Packed& ball, const Obstacle& obstacle);
    const Body& Solved(int body) const { return bodies[order[body]]; }
    // A point however far off is held to a cell whose index an int still holds.
    glm::ivec2 CellOf(glm::vec2 point) const {
        constexpr float edge = 1e9f;
        const glm::vec2 cell = glm::clamp(glm::floor(point / cellSize), -edge, edge);
        return {static_cast<int>(cell.x), static_cast<int>(cell.y)};
    }
    uint32_t IndexOf(glm::ivec2 cell) const;
    glm::vec2 Centre(const Ball& ball) const { return bodies[ball.body].position + ball.offset; }

    // In the order they were added until the balls are sorted, then in the balls' cell order.
    std::vector<Body> bodies;
    std::vector<Body> added;
    // Where each body, by the order it was added in, went.
    std::vector<int> order;
    std::vector<Ball> balls;
    std::vector<Contact> pairs;
    std::vector<Obstacle> obstacles;
    // Obstacles by every grid cell they reach, as `first` and `sorted` hold balls.
    std::vector<uint32_t> obstacleFirst;
    std::vector<int> obstacleSorted;
    std::vector<std::pair<uint32_t, int>> obstacleCells;
    std::vector<Pair> blocked;  // sorted ball, obstacle
    // Balls by cell: those of cell k are sorted[first[k]] .. sorted[first[k + 1] - 1].
    std::vector<uint32_t> first;
    std::vector<Packed> sorted;
    // The places in `sorted` of the balls near the one whose pairs are sought.
    std::vector<uint32_t> nearby;
    std::vector<uint32_t> cellOfBall;
    std::vector<glm::vec2> centres;  // by ball, as the step began
    float cellSize = 1;
    float largest = 0;
    // Balls up to this radius search the neighbouring cells only.
    float common = 0;
    // Candidates are pairs closer than their radii plus this.
    float margin = 0;
    // The grid's first cell and its size in cells. Each row has an empty column at either end and
    // an empty row follows the last, so the neighbours of every cell have an index of their own.
    glm::ivec2 origin{0};
    glm::ivec2 extent{0};
    // The cells the balls stand in, before the grid folds strays onto its border.
    glm::ivec2 boxLow{0};
    glm::ivec2 boxHigh{0};
    int stride = 0;
    int touching = 0;
};

}  // namespace cf
