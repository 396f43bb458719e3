#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace cf {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

// Triangles wound so that (b - a) x (c - a) points out of the surface.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
};

// The procedural shapes every model is built from. Sizes follow the usual engine primitives so
// content can be written against them: sphere of diameter 1, capsule and cylinder of radius 0.5
// and height 2 along Y, unit cube, quad of 1 x 1 in the XY plane facing -Z. Cone (radius 0.5,
// height 1, apex at +Y), torus (outer diameter 1 around Y) and blade (length 1 along Y, edge
// along X) are centred the same way.
class MeshBuilder {
public:
    static MeshData Sphere();
    static MeshData Capsule();
    // Edges rounded by 0.06: the toy look of ART.md, and a bevel catches the rim light.
    static MeshData Box();
    static MeshData Cylinder();
    static MeshData Cone();
    static MeshData Torus();
    // A sword blade in lengthwise segments with flat facets, tapering to a point at +Y.
    static MeshData Blade();
    static MeshData Quad();

private:
    // A point of a surface of revolution around Y: radius, height and the normal in (r, y).
    struct ProfilePoint {
        float radius, height, normalRadial, normalUp;
    };
    // Strips are joined within, not between, so hard edges are a new strip. Each strip walks
    // from the bottom towards the top along the outside.
    static MeshData Lathe(const std::vector<std::vector<ProfilePoint>>& strips, int slices);
    static void AddFlatTriangle(MeshData& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c,
                                glm::vec3 outward);
};

}  // namespace cf
