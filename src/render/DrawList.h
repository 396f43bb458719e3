#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/feedback/MeshRenderer.h"

namespace cf {

// One instanced draw call per mesh kind (and one more for the see-through ones). Opaque spheres
// go to the impostor list instead.
constexpr int meshKindCount = static_cast<int>(MeshKind::Quad) + 1;

// Layouts are uploaded as they are: keep them plain floats.
struct MeshInstance {
    glm::mat4 model;
    glm::vec4 colour;
    float glow;  // 0..1 of white added on top: the "_Glow" hit flash
};

// A sphere of diameter 1 under the given axes (the model matrix's columns): round, squashed or
// rotated alike.
struct SphereInstance {
    glm::vec3 centre;
    glm::vec3 axes[3];
    glm::vec4 colour;
    float glow;
};

struct BlobShadow {
    glm::vec2 centre;  // on the ground (x, z)
    float radius;
    float strength;  // 0..1 darkening at the centre
};

struct ParticleInstance {
    glm::vec3 position;
    float size;  // world units across
    glm::vec4 colour;
};

// A trail is a polyline of points, oldest first; width and colour fade along it.
struct TrailPoint {
    glm::vec3 position;
    float width;
    glm::vec4 colour;
};

struct TrailRange {
    uint32_t first, count;
};

struct ViewSettings {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 position{0, 10, -10};
    glm::vec3 forward{0, -0.7071f, 0.7071f};
    glm::vec3 up{0, 0.7071f, 0.7071f};
    bool orthographic = false;
};

// Everything one frame draws, in plain data: filled by reading the scene, consumed by the
// renderer. Keeping the two apart lets the frame be built (and measured) without a GL context.
class DrawList {
public:
    ViewSettings view;
    glm::ivec2 viewport{540, 960};
    glm::vec3 groundColour{0.55f, 0.72f, 0.45f};

    std::array<std::vector<MeshInstance>, meshKindCount> meshes;
    // Flat opaque things lying on the ground (patches, marks): drawn with the ground, under the
    // blob shadows.
    std::array<std::vector<MeshInstance>, meshKindCount> decals;
    // Alpha below 1: drawn after everything opaque, blended, without writing depth.
    std::array<std::vector<MeshInstance>, meshKindCount> transparentMeshes;
    std::vector<SphereInstance> spheres;
    std::vector<BlobShadow> shadows;
    std::vector<ParticleInstance> particles;
    std::vector<TrailPoint> trailPoints;
    std::vector<TrailRange> trails;

    // Empties every list and keeps the capacity, so a steady scene allocates nothing per frame.
    void Clear();
    void AddTrail(const std::vector<TrailPoint>& points);
};

}  // namespace cf
