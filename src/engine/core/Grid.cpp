#include "engine/core/Grid.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace cf {

namespace {

// Row spacing of a hexagonal grid: sqrt(3) / 2 of the neighbour distance.
constexpr float rowFactor = 0.8660254f;

}  // namespace

glm::ivec2 Grid::LocalToCell(glm::vec3 local) const {
    // Axial coordinates (q, r) with x = size * (q + r / 2) and z = rowFactor * size * r, rounded
    // through cube coordinates so that every point goes to the nearest centre.
    const float r = local.z / (rowFactor * cellSize);
    const float q = local.x / cellSize - r * 0.5f;
    const float s = -q - r;
    float rq = std::round(q), rr = std::round(r), rs = std::round(s);
    const float dq = std::abs(rq - q), dr = std::abs(rr - r), ds = std::abs(rs - s);
    if (dq > dr && dq > ds)
        rq = -rr - rs;
    else if (dr > ds)
        rr = -rq - rs;
    const int row = static_cast<int>(rr);
    const int column = static_cast<int>(rq) + (row - (row & 1)) / 2;
    return {column, row};
}

glm::vec3 Grid::CellToLocal(glm::ivec2 cell) const {
    const int row = cell.y;
    return {cellSize * (static_cast<float>(cell.x) + 0.5f * static_cast<float>(row & 1)), 0.0f,
            rowFactor * cellSize * static_cast<float>(row)};
}

glm::ivec2 Grid::WorldToCell(glm::vec3 world) const {
    return LocalToCell(transform().InverseTransformPoint(world));
}

glm::vec3 Grid::CellToWorld(glm::ivec2 cell) const {
    return transform().TransformPoint(CellToLocal(cell));
}

}  // namespace cf
