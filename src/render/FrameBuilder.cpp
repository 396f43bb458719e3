#include "render/FrameBuilder.h"

#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>

#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "engine/feedback/MeshRenderer.h"
#include "engine/feedback/ParticleSystem.h"
#include "engine/feedback/TrailRenderer.h"
#include "render/ViewFrustum.h"

namespace cf {

namespace {

// Half the size of each mesh kind along its own axes (MeshRenderer's conventions).
constexpr glm::vec3 halfExtents[meshKindCount] = {
    {0.5f, 0.5f, 0.5f},     // sphere
    {0.5f, 1.0f, 0.5f},     // capsule
    {0.5f, 0.5f, 0.5f},     // box
    {0.5f, 1.0f, 0.5f},     // cylinder
    {0.5f, 0.5f, 0.5f},     // cone
    {0.5f, 0.125f, 0.5f},   // torus
    {0.14f, 0.5f, 0.035f},  // blade
    {0.5f, 0.5f, 0.0f},     // quad
};
// The renderer's light comes from (-0.45, 1, 0.4): shadows fall away from it by this share of
// the caster's height, so a cell's shadow peeks out from under it on the lit side's opposite.
const glm::vec2 shadowLean = glm::vec2(0.45f, -0.4f) * 0.6f;
// ART: muted meadow green, for a scene without a location.
constexpr glm::vec3 defaultGround{0.45f, 0.62f, 0.38f};
// A quad or box at least this wide each way lying flat on the ground is the ground itself.
constexpr float groundMinimumSize = 20.0f;
// Flat means at most this thick (half of it, in units); on the ground, within this of y = 0.
constexpr float flatHalfHeight = 0.02f;
constexpr float groundTolerance = 0.05f;

glm::vec3 WorldHalfExtent(const glm::mat4& model, glm::vec3 half) {
    glm::vec3 extent(0.0f);
    for (int axis = 0; axis < 3; ++axis)
        extent += glm::abs(glm::vec3(model[axis])) * half[axis];
    return extent;
}

}  // namespace

void FrameBuilder::Build(const Scene& scene, glm::ivec2 viewport, DrawList& list) {
    list.Clear();
    list.viewport = viewport;
    list.groundColour = defaultGround;
    groundArea = 0;
    particleSystems.clear();
    trails.clear();
    camera = nullptr;
    const Camera* firstCamera = nullptr;
    // One pass over the scene, meshes handled as they come: a crowd of 5,000 cells outgrows the
    // caches, and a second walk fetches every object again (interleaved runs at 5,000 cells: 1.1
    // ms against 1.4 for two walks, on a busy machine).
    for (const auto& object : scene.allObjects()) {
        if (!object->activeInHierarchy()) continue;
        for (const auto& component : object->components()) {
            if (!component->isActiveAndEnabled()) continue;
            const Component* c = component.get();
            if (auto* mesh = dynamic_cast<const MeshRenderer*>(c)) {
                AddMesh(*mesh, object->transform().localToWorldMatrix(), list);
            } else if (auto* particles = dynamic_cast<const ParticleSystem*>(c)) {
                particleSystems.push_back(particles);
            } else if (auto* trail = dynamic_cast<const TrailRenderer*>(c)) {
                // A trail kept in a canvas's space is the UI pass's.
                if (!trail->space) trails.push_back(trail);
            } else if (auto* view = dynamic_cast<const Camera*>(c)) {
                // As Camera::main picks: the first tagged "MainCamera", else the first.
                if (!firstCamera) firstCamera = view;
                if (!camera && object->tag == "MainCamera") camera = view;
            }
        }
    }
    if (!camera) camera = firstCamera;
    const float aspect = static_cast<float>(viewport.x) / static_cast<float>(viewport.y);
    list.view = camera ? ViewOf(*camera) : DefaultView(aspect);
    for (const ParticleSystem* system : particleSystems)
        AddParticles(*system, list);
    Cull(list);
    for (const TrailRenderer* trail : trails)
        AddTrail(*trail, scene.time.time, list);
}

// Out of sight, out of the instance lists. The camera is only known after the walk, so what the
// walk gathered is sifted here, in lists that sit together in memory.
void FrameBuilder::Cull(DrawList& list) {
    const ViewFrustum frustum(list.view.projection * list.view.view);
    auto meshesOutside = [&](std::vector<MeshInstance>& meshes, int kind) {
        std::erase_if(meshes, [&](const MeshInstance& mesh) {
            const glm::vec3 extent = WorldHalfExtent(mesh.model, halfExtents[kind]);
            return !frustum.Sees(glm::vec3(mesh.model[3]), glm::length(extent));
        });
    };
    for (int kind = 0; kind < meshKindCount; ++kind) {
        meshesOutside(list.meshes[kind], kind);
        meshesOutside(list.decals[kind], kind);
        meshesOutside(list.transparentMeshes[kind], kind);
    }
    std::erase_if(list.spheres, [&](const SphereInstance& sphere) {
        const float widest = std::max({glm::length(sphere.axes[0]), glm::length(sphere.axes[1]),
                                       glm::length(sphere.axes[2])});
        return !frustum.Sees(sphere.centre, 0.5f * widest);
    });
    std::erase_if(list.shadows, [&](const BlobShadow& shadow) {
        return !frustum.Sees({shadow.centre.x, 0, shadow.centre.y}, shadow.radius);
    });
    std::erase_if(list.particles, [&](const ParticleInstance& particle) {
        return !frustum.Sees(particle.position, 0.5f * particle.size);
    });
}

void FrameBuilder::AddMesh(const MeshRenderer& renderer, const glm::mat4& model, DrawList& list) {
    float area = 0;
    if (IsGround(renderer, model, area)) {
        if (area > groundArea) {
            groundArea = area;
            list.groundColour = glm::vec3(renderer.drawColor());
        }
        return;
    }
    const glm::vec4 colour = renderer.drawColor();
    const float glow = renderer.glow();
    const int kind = static_cast<int>(renderer.mesh);
    if (colour.w <= 0.0f) return;
    if (colour.w < 1.0f) {
        if (renderer.castShadows) AddShadow(renderer, model, list);
        list.transparentMeshes[kind].push_back({model, colour, glow});
        return;
    }
    if (IsFlatOnGround(renderer, model)) {
        list.decals[kind].push_back({model, colour, glow});
        return;
    }
    if (renderer.castShadows) AddShadow(renderer, model, list);
    if (renderer.mesh == MeshKind::Sphere && glm::determinant(glm::mat3(model)) != 0.0f) {
        list.spheres.push_back({glm::vec3(model[3]),
                                {glm::vec3(model[0]), glm::vec3(model[1]), glm::vec3(model[2])},
                                colour,
                                glow});
        return;
    }
    list.meshes[kind].push_back({model, colour, glow});
}

void FrameBuilder::AddShadow(const MeshRenderer& renderer, const glm::mat4& model,
                             DrawList& list) const {
    const glm::vec3 extent = WorldHalfExtent(model, halfExtents[static_cast<int>(renderer.mesh)]);
    const glm::vec3 centre(model[3]);
    // A little wider than the caster: the soft edge starts inside the disc.
    const float radius = 0.7f * (extent.x + extent.z);
    if (radius <= 0.0f) return;
    // Fades as the bottom rises: gone once it floats two and a half radii up.
    const float bottom = std::max(centre.y - extent.y, 0.0f);
    const float strength = std::clamp(1.0f - bottom / (2.5f * radius + 0.5f), 0.0f, 1.0f);
    if (strength <= 0.0f) return;
    const glm::vec2 at = glm::vec2(centre.x, centre.z) + shadowLean * std::max(centre.y, 0.0f);
    list.shadows.push_back({at, radius, strength});
}

void FrameBuilder::AddParticles(const ParticleSystem& system, DrawList& list) {
    for (const ParticleSystem::Particle& particle : system.particles()) {
        const float size = system.SizeOf(particle);
        const glm::vec4 colour = system.ColorOf(particle);
        if (size <= 0.0f || colour.w <= 0.0f) continue;
        list.particles.push_back({particle.position, size, colour});
    }
}

void FrameBuilder::AddTrail(const TrailRenderer& trail, float now, DrawList& list) {
    trailScratch.clear();
    trail.Sample(now, [&](glm::vec3 position, float width, glm::vec4 colour) {
        trailScratch.push_back({position, width, colour});
    });
    list.AddTrail(trailScratch);
}

bool FrameBuilder::IsFlatOnGround(const MeshRenderer& renderer, const glm::mat4& model) {
    const glm::vec3 extent = WorldHalfExtent(model, halfExtents[static_cast<int>(renderer.mesh)]);
    const float centre = model[3].y;
    return extent.y <= flatHalfHeight && centre - extent.y >= -groundTolerance &&
           centre + extent.y <= groundTolerance;
}

bool FrameBuilder::IsGround(const MeshRenderer& renderer, const glm::mat4& model, float& area) {
    if (renderer.mesh != MeshKind::Quad && renderer.mesh != MeshKind::Box) return false;
    if (!IsFlatOnGround(renderer, model)) return false;
    const glm::vec3 extent = WorldHalfExtent(model, halfExtents[static_cast<int>(renderer.mesh)]);
    if (2 * extent.x < groundMinimumSize || 2 * extent.z < groundMinimumSize) return false;
    area = 4 * extent.x * extent.z;
    return true;
}

ViewSettings FrameBuilder::ViewOf(const Camera& camera) {
    ViewSettings view;
    view.view = camera.viewMatrix();
    view.projection = camera.projectionMatrix();
    view.position = camera.transform().position();
    view.forward = camera.transform().forward();
    view.up = camera.transform().up();
    view.orthographic = camera.orthographic;
    return view;
}

ViewSettings FrameBuilder::DefaultView(float aspect) {
    ViewSettings view;
    const glm::vec3 eye(0, 14, -9), target(0, 0, 1);
    view.position = eye;
    view.forward = glm::normalize(target - eye);
    view.up =
        glm::normalize(glm::cross(view.forward, glm::cross(glm::vec3(0, 1, 0), view.forward)));
    view.view = glm::lookAtLH(eye, target, glm::vec3(0, 1, 0));
    view.projection = glm::perspectiveLH_NO(glm::radians(50.0f), aspect, 0.3f, 1000.0f);
    view.orthographic = false;
    return view;
}

}  // namespace cf
