/*
 * Computes the vertices and triangle indices of simple solids and a quad, with no GL calls. Round
 * shapes describe an outline in radius and height and hand it to Lathe, which spins it around Y;
 * the box, blade and quad place their own vertices. Winding and normals have to agree in each of
 * them, because the renderer culls by winding. Smooth surfaces share vertices between triangles,
 * while facets and hard edges repeat a position with a different normal.
 */
#include "render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace cf {

namespace {

constexpr float pi = 3.14159265358979f;
// 24 slices keep silhouettes round at phone sizes while llvmpipe's vertex stage, the measured
// bottleneck, stays cheap; cells do not use these (they are impostors).
constexpr int roundSlices = 24;
constexpr float boxBevel = 0.06f;
constexpr int bladeSegments = 6;
constexpr float bladeHalfWidth = 0.14f;
constexpr float bladeHalfThickness = 0.035f;
constexpr float bladeTaperStart = 0.7f;  // fraction of the length where the point begins

}  // namespace

// Turns each strip into rings of vertices, one ring per profile point, and joins neighbouring
// rings with quads. Walking the strip upwards along the outside is what makes the triangles wind
// outward: at angle 0, up (+Y) crossed with the step to the next slice (+Z) gives +X. A strip
// walked the other way comes out inside out.
MeshData MeshBuilder::Lathe(const std::vector<std::vector<ProfilePoint>>& strips, int slices) {
    MeshData mesh;
    for (const auto& strip : strips) {
        const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
        for (const ProfilePoint& point : strip) {
            // The last column repeats the first at a full turn, so j + 1 needs no wrap-around: 24
            // slices make rings of 25 vertices.
            for (int j = 0; j <= slices; ++j) {
                const float angle = 2 * pi * static_cast<float>(j) / static_cast<float>(slices);
                const float c = std::cos(angle), s = std::sin(angle);
                mesh.vertices.push_back(
                    {{point.radius * c, point.height, point.radius * s},
                     glm::normalize(glm::vec3(point.normalRadial * c, point.normalUp,
                                              point.normalRadial * s))});
            }
        }
        const uint32_t ring = static_cast<uint32_t>(slices + 1);
        // Written as i + 1 < size because size - 1 would wrap around for an empty strip.
        for (uint32_t i = 0; i + 1 < strip.size(); ++i) {
            // Next to a pole (a ring of radius 0) half of each quad has no area: leave it out,
            // every triangle costs software GL as much as a visible one.
            const bool lowPole = strip[i].radius < 1e-6f, highPole = strip[i + 1].radius < 1e-6f;
            for (uint32_t j = 0; j < static_cast<uint32_t>(slices); ++j) {
                // a lies on the lower ring and b straight above it; a + 1 and b + 1 are their
                // neighbours one slice on.
                const uint32_t a = base + i * ring + j, b = a + ring;
                // At a low pole a and a + 1 coincide, at a high pole b and b + 1 do, so each test
                // drops the triangle that holds both.
                if (!lowPole) mesh.indices.insert(mesh.indices.end(), {a, b, a + 1});
                if (!highPole) mesh.indices.insert(mesh.indices.end(), {a + 1, b, b + 1});
            }
        }
    }
    return mesh;
}

// Twelve bands of 24 slices; the first and last band keep one triangle per slice, which gives (2 *
// 12 - 2) * 24 = 528 triangles.
MeshData MeshBuilder::Sphere() {
    std::vector<ProfilePoint> arc;
    const int stacks = 12;
    for (int i = 0; i <= stacks; ++i) {
        const float phi = pi * static_cast<float>(i) / stacks;
        // The minus starts the arc at the bottom, y = -0.5, as Lathe's winding needs. At the far
        // end sin(pi) is not exactly 0 in float, which is why Lathe tests the radius against a
        // small tolerance.
        const float s = std::sin(phi), c = -std::cos(phi);
        arc.push_back({0.5f * s, 0.5f * c, s, c});
    }
    return Lathe({arc}, roundSlices);
}

MeshData MeshBuilder::Capsule() {
    std::vector<ProfilePoint> outline;
    const int capStacks = 6;
    for (int i = 0; i <= capStacks; ++i) {
        const float phi = 0.5f * pi * static_cast<float>(i) / capStacks;
        outline.push_back(
            {0.5f * std::sin(phi), -0.5f - 0.5f * std::cos(phi), std::sin(phi), -std::cos(phi)});
    }
    // The lower cap ends at radius 0.5, y = -0.5 and this one starts at radius 0.5, y = 0.5. Being
    // in one strip, the two rings are joined by Lathe, and that band is the straight side.
    for (int i = 0; i <= capStacks; ++i) {
        const float phi = 0.5f * pi * static_cast<float>(i) / capStacks;
        outline.push_back(
            {0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)});
    }
    return Lathe({outline}, roundSlices);
}

// Bottom cap, side and top cap are separate strips, so each rim has two rings of vertices: one
// with the cap's normal, one with the side's.
MeshData MeshBuilder::Cylinder() {
    return Lathe({{{0, -1, 0, -1}, {0.5f, -1, 0, -1}},
                  {{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}},
                  {{0.5f, 1, 0, 1}, {0, 1, 0, 1}}},
                 roundSlices);
}

// The slant runs along (-0.5, 1), and its dot product with (1, 0.5) is -0.5 + 0.5 = 0. The apex is
// a whole ring of coinciding points, so each slice keeps its own normal there.
MeshData MeshBuilder::Cone() {
    // The side's normal is perpendicular to the slant from (0.5, -0.5) to (0, 0.5).
    const glm::vec2 side = glm::normalize(glm::vec2(1.0f, 0.5f));
    return Lathe({{{0, -0.5f, 0, -1}, {0.5f, -0.5f, 0, -1}},
                  {{0.5f, -0.5f, side.x, side.y}, {0, 0.5f, side.x, side.y}}},
                 roundSlices);
}

MeshData MeshBuilder::Torus() {
    const float major = 0.375f, minor = 0.125f;
    const int tubeSteps = 12;
    std::vector<ProfilePoint> tube;
    for (int i = 0; i <= tubeSteps; ++i) {
        // Starts at the outermost point (radius 0.5) and climbs first, which keeps the winding
        // outward all the way round the tube. The last point repeats the first to close it; the
        // smallest radius is 0.25, so there are no poles.
        const float t = 2 * pi * static_cast<float>(i) / tubeSteps;
        tube.push_back(
            {major + minor * std::cos(t), minor * std::sin(t), std::cos(t), std::sin(t)});
    }
    return Lathe({tube}, 32);
}

// Lays an 8 x 8 grid on each face of a unit cube, then rounds it by pulling the points near the
// edges inwards. Six faces make 384 vertices and 588 triangles. Faces do not share vertices, but
// along a common edge they compute the same positions and normals, so no seam shows.
MeshData MeshBuilder::Box() {
    const float inner = 0.5f - boxBevel;
    // Three steps across each bevel, none across the flat middle of a face.
    const std::vector<float> grid = {
        -0.5f, -0.5f + boxBevel / 3,    -0.5f + 2 * boxBevel / 3, -inner,
        inner, 0.5f - 2 * boxBevel / 3, 0.5f - boxBevel / 3,      0.5f};
    struct Face {
        glm::vec3 normal, u, v;  // u x v == normal
    };
    const Face faces[] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                          {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                          {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
    MeshData mesh;
    const uint32_t n = static_cast<uint32_t>(grid.size());
    for (const Face& face : faces) {
        const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
        for (float v : grid) {
            for (float u : grid) {
                const glm::vec3 onCube = face.normal * 0.5f + face.u * u + face.v * v;
                // The nearest point of an inner box reaching to 0.44. On the flat of a face the
                // offset is 0.06 along the normal and the point stays at 0.5; at a corner the
                // offset is diagonal and each coordinate becomes 0.44 + 0.06 / sqrt(3), about
                // 0.475. The offset has at least the 0.06 along the face normal, so normalizing it
                // cannot divide by zero.
                const glm::vec3 core = glm::clamp(onCube, glm::vec3(-inner), glm::vec3(inner));
                const glm::vec3 normal = glm::normalize(onCube - core);
                mesh.vertices.push_back({core + normal * boxBevel, normal});
            }
        }
        for (uint32_t j = 0; j + 1 < n; ++j) {
            for (uint32_t i = 0; i + 1 < n; ++i) {
                // Counter-clockwise in (u, v), which faces outward only while u x v equals the
                // face's normal.
                const uint32_t a = base + j * n + i, b = a + 1, c = a + n + 1, d = a + n;
                mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
            }
        }
    }
    return mesh;
}

// Appends one triangle with its own three vertices, so the facet is shaded flat. Callers may pass
// the corners in either order: outward only has to lie on the outer side, and it decides whether
// two corners are swapped.
void MeshBuilder::AddFlatTriangle(MeshData& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c,
                                  glm::vec3 outward) {
    glm::vec3 normal = glm::cross(b - a, c - a);
    const float length = glm::length(normal);
    // Drops triangles without area, whose normal would be a division by zero. Blade makes them at
    // its tip, where all four corners of the last section meet.
    if (length < 1e-9f) return;
    normal /= length;
    if (glm::dot(normal, outward) < 0) {
        std::swap(b, c);
        normal = -normal;
    }
    const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
    mesh.vertices.insert(mesh.vertices.end(), {{a, normal}, {b, normal}, {c, normal}});
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2});
}

MeshData MeshBuilder::Blade() {
    // Cross-sections from the hilt (y = -0.5) to the point: a flat diamond, edge along X.
    auto section = [](int i) {
        const float s = static_cast<float>(i) / bladeSegments;
        // Full width until 0.7 of the length, then linear to 0. Section 4 (s = 0.67) is still 1,
        // section 5 (s = 0.83) is 0.17 / 0.3 = 0.56, and section 6 is the point.
        const float taper = std::min(1.0f, (1.0f - s) / (1.0f - bladeTaperStart));
        const float w = bladeHalfWidth * taper, t = bladeHalfThickness * taper;
        const float y = s - 0.5f;
        return std::vector<glm::vec3>{{w, y, 0}, {0, y, t}, {-w, y, 0}, {0, y, -t}};
    };
    MeshData mesh;
    for (int i = 0; i < bladeSegments; ++i) {
        const auto low = section(i), high = section(i + 1);
        for (int k = 0; k < 4; ++k) {
            const int next = (k + 1) % 4;
            // The sum of two neighbouring corners points from the blade's axis out through the
            // facet between them. Its y is only the height of the section, so it is cleared.
            glm::vec3 outward = low[k] + low[next];
            outward.y = 0;
            AddFlatTriangle(mesh, low[k], low[next], high[next], outward);
            AddFlatTriangle(mesh, low[k], high[next], high[k], outward);
        }
    }
    // Closes the open lower end with two triangles; the tip needs no cap.
    const auto hilt = section(0);
    AddFlatTriangle(mesh, hilt[0], hilt[1], hilt[2], {0, -1, 0});
    AddFlatTriangle(mesh, hilt[0], hilt[2], hilt[3], {0, -1, 0});
    return mesh;
}

MeshData MeshBuilder::Quad() {
    const glm::vec3 normal(0, 0, -1);
    // The index order gives (0, 1, 0) x (1, 1, 0) = (0, 0, -1) for the first triangle, in line
    // with the stored normal.
    return {{{{-0.5f, -0.5f, 0}, normal},
             {{0.5f, -0.5f, 0}, normal},
             {{0.5f, 0.5f, 0}, normal},
             {{-0.5f, 0.5f, 0}, normal}},
            {0, 3, 2, 0, 2, 1}};
}

}  // namespace cf
