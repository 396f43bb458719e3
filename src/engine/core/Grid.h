#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace cf {

// A hexagonal grid layout in the horizontal plane of its object: converts world positions to
// grid cells and back. Rows run along local x, every odd row shifted by half a cell, so each cell
// has six neighbours, all cellSize apart, at 0, 60, 120, 180, 240 and 300 degrees from local +x.
// A cell is (column, row); rows step along local +z.
class Grid : public Component {
public:
    // Distance between the centres of neighbouring cells, in world units.
    float cellSize = 1;

    glm::ivec2 WorldToCell(glm::vec3 world) const;
    glm::vec3 CellToWorld(glm::ivec2 cell) const;
    glm::ivec2 LocalToCell(glm::vec3 local) const;
    glm::vec3 CellToLocal(glm::ivec2 cell) const;
};

}  // namespace cf
