#pragma once

#include <array>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "render/DrawList.h"
#include "render/GpuBatch.h"
#include "render/Shader.h"

namespace cf {

// Draws a DrawList with a fixed number of calls whatever its size: the blob shadows, the ground,
// one instanced call per mesh shape, the cell impostors, particles and trails. Needs a current
// GL 3.3 core (or ES 3.0) context for its whole life.
class Renderer {
public:
    Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    void Draw(const DrawList& list);
    // Draw calls issued by the last Draw.
    int drawCalls() const { return calls; }

private:
    struct GroundArea {
        glm::vec4 visible;  // min x, min z, max x, max z of the ground in view
        float focusDistance;
    };
    struct TrailVertex {
        glm::vec4 positionAcross;
        glm::vec4 colour;
    };

    GroundArea Area(const DrawList& list) const;
    void SetCommonUniforms(const Shader& shader, const DrawList& list) const;
    void DrawShadows(const DrawList& list);
    void DrawGround(const DrawList& list, const GroundArea& area);
    void DrawMeshes(const DrawList& list,
                    const std::array<std::vector<MeshInstance>, meshKindCount>& meshes);
    void DrawSpheres(const DrawList& list);
    void DrawParticles(const DrawList& list);
    void DrawTrails(const DrawList& list);
    void BuildTrailRibbons(const DrawList& list);

    Shader meshShader, sphereShader, shadowShader, groundShader, particleShader, trailShader;
    std::array<std::unique_ptr<GpuBatch>, meshKindCount> meshBatches;
    std::unique_ptr<GpuBatch> sphereBatch, shadowBatch, particleBatch, trailBatch;
    std::vector<TrailVertex> trailVertices;
    GLuint emptyVao = 0;
    // Blob shadows need the framebuffer's alpha channel; without one they are left out.
    bool shadowsInAlpha = false;
    glm::vec2 fogRange{0.0f};  // this frame's: where fog starts and where it is complete
    int calls = 0;
};

}  // namespace cf
