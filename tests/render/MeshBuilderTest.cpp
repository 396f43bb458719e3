/*
 * Checks the generated primitive meshes against one table that pairs each builder with the half
 * extents its box must have around the origin. One test walks the table: it measures the vertices,
 * then takes the triangles three indices at a time and compares each winding with a point inside
 * the shape and with the vertex normals. Bad triangles are counted, so a broken mesh reports
 * totals instead of one failure per triangle. A second test pins down which way the quad faces.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <glm/geometric.hpp>

#include "render/MeshBuilder.h"

namespace cf {
namespace {

struct Shape {
    std::string name;
    std::function<MeshData()> build;
    glm::vec3 halfExtent;  // of the bounding box, from the primitive conventions
    bool closed;
};

const Shape shapes[] = {
    {"sphere", MeshBuilder::Sphere, {0.5f, 0.5f, 0.5f}, true},
    {"capsule", MeshBuilder::Capsule, {0.5f, 1.0f, 0.5f}, true},
    {"box", MeshBuilder::Box, {0.5f, 0.5f, 0.5f}, true},
    {"cylinder", MeshBuilder::Cylinder, {0.5f, 1.0f, 0.5f}, true},
    {"cone", MeshBuilder::Cone, {0.5f, 0.5f, 0.5f}, true},
    {"torus", MeshBuilder::Torus, {0.5f, 0.125f, 0.5f}, true},
    {"blade", MeshBuilder::Blade, {0.14f, 0.5f, 0.035f}, true},
    {"quad", MeshBuilder::Quad, {0.5f, 0.5f, 0.0f}, false},
};

// Where "outside" is for a face: away from the axis of the torus's tube, from the centre for the
// convex shapes.
glm::vec3 Inside(const std::string& name, glm::vec3 point) {
    if (name != "torus") return glm::vec3(0);
    glm::vec3 ring(point.x, 0, point.z);
    // The tube's centre line has radius 0.375, and the tube's 0.125 brings it to the 0.5 in the
    // table. For (0.5, 0, 0) this gives (0.375, 0, 0), so outside is +X there. On the Y axis there
    // is no direction to normalize, hence the zero.
    return glm::length(ring) > 1e-6f ? glm::normalize(ring) * 0.375f : glm::vec3(0);
}

TEST(MeshBuilder, ShapesFillTheirPrimitiveBoundsWithOutwardTriangles) {
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const MeshData mesh = shape.build();
        ASSERT_FALSE(mesh.indices.empty());
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        glm::vec3 low(1e9f), high(-1e9f);
        for (const MeshVertex& v : mesh.vertices) {
            low = glm::min(low, v.position);
            high = glm::max(high, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(high[axis], shape.halfExtent[axis], 2e-3f) << "axis " << axis;
            EXPECT_NEAR(low[axis], -shape.halfExtent[axis], 2e-3f) << "axis " << axis;
        }
        int faces = 0, inward = 0, normalsAgainstFace = 0, degenerate = 0;
        for (size_t i = 0; i < mesh.indices.size(); i += 3) {
            ASSERT_LT(mesh.indices[i + 2], mesh.vertices.size());
            const MeshVertex& a = mesh.vertices[mesh.indices[i]];
            const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
            const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
            const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            // The cross product is twice the triangle's area long; near zero its direction means
            // nothing, so the facing checks are skipped.
            if (glm::length(face) < 1e-7f) {
                ++degenerate;
                continue;
            }
            ++faces;
            const glm::vec3 centroid = (a.position + b.position + c.position) / 3.0f;
            // The flat quad is left out: its centroids lie in its own plane, so the dot product
            // would be about 0 and count as inward.
            if (shape.closed && glm::dot(face, centroid - Inside(shape.name, centroid)) <= 0)
                ++inward;
            if (glm::dot(face, a.normal + b.normal + c.normal) <= 0) ++normalsAgainstFace;
        }
        EXPECT_GT(faces, 0);
        // Software GL pays for every triangle: none is wasted on zero area.
        EXPECT_EQ(degenerate, 0);
        EXPECT_EQ(inward, 0);
        EXPECT_EQ(normalsAgainstFace, 0);
    }
}

TEST(MeshBuilder, QuadFacesMinusZ) {
    const MeshData quad = MeshBuilder::Quad();
    for (const MeshVertex& v : quad.vertices)
        EXPECT_EQ(v.normal, glm::vec3(0, 0, -1));
}

}  // namespace
}  // namespace cf
