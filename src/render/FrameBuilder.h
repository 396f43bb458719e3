#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "render/DrawList.h"

namespace cf {

class Camera;
class MeshRenderer;
class ParticleSystem;
class Scene;
class TrailRenderer;

// Reads the scene into a DrawList: the main camera, every mesh renderer (opaque spheres as
// impostors, the location's ground tiles as the patterned ground, flat things on the ground as
// decals), blob shadows, live particles and trails, leaving out whatever lies outside the view.
// Only reads: the renderer never changes game state.
class FrameBuilder {
public:
    void Build(const Scene& scene, glm::ivec2 viewport, DrawList& list);

    // Looking down at the origin from behind, for a scene without a camera.
    static ViewSettings DefaultView(float aspect);
    static ViewSettings ViewOf(const Camera& camera);

private:
    void AddMesh(const MeshRenderer& renderer, const glm::mat4& model, DrawList& list);
    void AddShadow(const MeshRenderer& renderer, const glm::mat4& model, DrawList& list) const;
    static void AddParticles(const ParticleSystem& system, DrawList& list);
    static void Cull(DrawList& list);
    void AddTrail(const TrailRenderer& trail, float now, DrawList& list);
    // A flat, large quad or box on y = 0 is the location's ground (one tile of it): the ground
    // is drawn in its colour instead of the mesh.
    static bool IsGround(const MeshRenderer& renderer, const glm::mat4& model, float& area);
    // Thin and lying on y = 0: drawn as a decal on the ground.
    static bool IsFlatOnGround(const MeshRenderer& renderer, const glm::mat4& model);

    // Reused from frame to frame.
    std::vector<const ParticleSystem*> particleSystems;
    std::vector<const TrailRenderer*> trails;
    const Camera* camera = nullptr;
    std::vector<TrailPoint> trailScratch;
    float groundArea = 0;  // of the largest ground quad so far this frame
};

}  // namespace cf
