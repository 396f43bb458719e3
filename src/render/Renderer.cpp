/*
 * Turns a DrawList into one finished frame through a fixed sequence of passes. Shadows are first
 * gathered in the framebuffer's alpha channel, the ground and decals are darkened by it, and then
 * come opaque meshes, spheres, transparent meshes, particles and trails. The passes depend on
 * their order: they share the alpha channel, the depth buffer, fogRange and GL state that an
 * earlier pass leaves set. Geometry for the mesh shapes is uploaded once by the constructor, while
 * instances and trail ribbons are sent again for each draw.
 */
#include "render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "render/MeshBuilder.h"
#include "render/ShaderSources.h"

namespace cf {

namespace {

// From above, ahead (+Z, the top of the screen under the usual camera) and to the left: highlights
// sit at the top-left of round things and shadows fall to the bottom-right.
const glm::vec3 lightDirection = glm::normalize(glm::vec3(-0.45f, 1.0f, 0.4f));
const glm::vec3 skyColour(0.86f, 0.92f, 1.0f);
// The ground quad never reaches further than this from the camera (a view up to the horizon).
constexpr float groundReach = 400.0f;

// Serves twice: as the corners of the instanced quads and, in Area, as the corners of the screen
// in normalized device coordinates.
const glm::vec2 quadCorners[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
const std::vector<uint32_t> quadIndices = {0, 1, 2, 0, 2, 3};

// Puts the shared lighting code ahead of a fragment shader. The constructor passes c_str() of the
// temporary result, which lives until the Shader constructor it feeds has returned.
std::string Lit(const char* source) {
    return std::string(shaders::lighting) + source;
}

// A batch that repeats one quad per instance. The corner takes attribute 0, so instance layouts
// passed in start at 1.
std::unique_ptr<GpuBatch> CornerBatch(size_t stride,
                                      std::initializer_list<VertexAttribute> instanceLayout) {
    return std::make_unique<GpuBatch>(quadCorners, sizeof(quadCorners), sizeof(glm::vec2),
                                      std::initializer_list<VertexAttribute>{{0, 2, 0}},
                                      quadIndices, stride, instanceLayout);
}

// The switch has no default, so a compiler can warn about a kind without a mesh; the last return
// covers values outside the enum.
MeshData KindMesh(MeshKind kind) {
    switch (kind) {
        case MeshKind::Sphere:
            return MeshBuilder::Sphere();
        case MeshKind::Capsule:
            return MeshBuilder::Capsule();
        case MeshKind::Box:
            return MeshBuilder::Box();
        case MeshKind::Cylinder:
            return MeshBuilder::Cylinder();
        case MeshKind::Cone:
            return MeshBuilder::Cone();
        case MeshKind::Torus:
            return MeshBuilder::Torus();
        case MeshKind::Blade:
            return MeshBuilder::Blade();
        case MeshKind::Quad:
            return MeshBuilder::Quad();
    }
    return MeshBuilder::Quad();
}

// Used both for clearing and for uFogColour, so the background and the fog stay the same colour.
// With 35% sky, a ground red of 0.2 becomes 0.2 * 0.65 + 0.86 * 0.35 = 0.431.
glm::vec3 FogColour(glm::vec3 ground) {
    return glm::mix(ground, skyColour, 0.35f);
}

}  // namespace

Renderer::Renderer()
    : meshShader("mesh", shaders::meshVertex, Lit(shaders::meshFragment).c_str()),
      sphereShader("sphere", shaders::sphereVertex, Lit(shaders::sphereFragment).c_str()),
      shadowShader("shadow", shaders::shadowVertex, shaders::shadowFragment),
      groundShader("ground", shaders::groundVertex, Lit(shaders::groundFragment).c_str()),
      particleShader("particle", shaders::particleVertex, shaders::particleFragment),
      trailShader("trail", shaders::trailVertex, shaders::trailFragment) {
    // Relies on the MeshKind values running from 0 without gaps; DrawMeshes uses the same number
    // to find the batch.
    for (int i = 0; i < meshKindCount; ++i) {
        const MeshData mesh = KindMesh(static_cast<MeshKind>(i));
        // An attribute holds at most four floats, so the model matrix takes four locations, 2 to
        // 5, one per column of 16 bytes. Locations and offsets have to match the mesh vertex
        // shader and MeshInstance.
        meshBatches[i] = std::make_unique<GpuBatch>(
            mesh.vertices.data(), mesh.vertices.size() * sizeof(MeshVertex), sizeof(MeshVertex),
            std::initializer_list<VertexAttribute>{{0, 3, offsetof(MeshVertex, position)},
                                                   {1, 3, offsetof(MeshVertex, normal)}},
            mesh.indices, sizeof(MeshInstance),
            std::initializer_list<VertexAttribute>{{2, 4, offsetof(MeshInstance, model)},
                                                   {3, 4, offsetof(MeshInstance, model) + 16},
                                                   {4, 4, offsetof(MeshInstance, model) + 32},
                                                   {5, 4, offsetof(MeshInstance, model) + 48},
                                                   {6, 4, offsetof(MeshInstance, colour)},
                                                   {7, 1, offsetof(MeshInstance, glow)}});
    }
    // The three axes are sent as separate vec3 attributes, as the matrix columns are for meshes.
    sphereBatch = CornerBatch(sizeof(SphereInstance),
                              {{1, 3, offsetof(SphereInstance, centre)},
                               {2, 3, offsetof(SphereInstance, axes)},
                               {3, 3, offsetof(SphereInstance, axes) + sizeof(glm::vec3)},
                               {4, 3, offsetof(SphereInstance, axes) + 2 * sizeof(glm::vec3)},
                               {5, 4, offsetof(SphereInstance, colour)},
                               {6, 1, offsetof(SphereInstance, glow)}});
    shadowBatch = CornerBatch(sizeof(BlobShadow), {{1, 4, 0}});
    particleBatch = CornerBatch(
        sizeof(ParticleInstance),
        {{1, 4, offsetof(ParticleInstance, position)}, {2, 4, offsetof(ParticleInstance, colour)}});
    // Starts empty and has no instance data: DrawTrails fills in the vertices.
    trailBatch = std::make_unique<GpuBatch>(
        nullptr, 0, sizeof(TrailVertex),
        std::initializer_list<VertexAttribute>{{0, 4, offsetof(TrailVertex, positionAcross)},
                                               {1, 4, offsetof(TrailVertex, colour)}},
        std::vector<uint32_t>{}, 0, std::initializer_list<VertexAttribute>{});
    glGenVertexArrays(1, &emptyVao);

    // Asked once, of the framebuffer bound during construction. With fewer than 8 bits of alpha
    // DrawShadows returns early; the alpha then adds no darkening.
    GLint alphaBits = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, gl::BackBuffer(),
                                          GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alphaBits);
    shadowsInAlpha = alphaBits >= 8;
}

Renderer::~Renderer() {
    glDeleteVertexArrays(1, &emptyVao);
}

void Renderer::Draw(const DrawList& list) {
    calls = 0;
    glViewport(0, 0, list.viewport.x, list.viewport.y);
    const glm::vec3 fog = FogColour(list.groundColour);
    // Alpha 0 stands for no shadow: the ground's blend factor of one minus alpha is then 1.
    glClearColor(fog.x, fog.y, fog.z, 0.0f);
    // glClear obeys the write masks, so they have to be open before it, whatever was drawn
    // earlier.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_BLEND);

    const GroundArea area = Area(list);
    // Fog starts past 1.6 focus distances, about the top of a portrait screen under the game's
    // camera: the play area stays crisp and the far edge softens into the sky.
    const float fogStart = list.view.orthographic ? 1e6f : area.focusDistance * 1.6f;
    // Set before the first pass, because SetCommonUniforms reads it. A focus distance of 20 starts
    // the fog at 32 and completes it at 70.4; the orthographic start of 1e6 pushes it out of
    // sight.
    fogRange = {fogStart, fogStart * 2.2f};
    DrawShadows(list);
    DrawGround(list, area);
    // Decals take the shadows as the ground does.
    glEnable(GL_BLEND);
    // The decal replaces the colour beneath it, scaled by one minus the stored shadow: an alpha of
    // 0.4 leaves 0.6 of its colour. The second pair of factors keeps the alpha as it was, so
    // overlapping decals are shadowed alike.
    glBlendFuncSeparate(GL_ONE_MINUS_DST_ALPHA, GL_ZERO, GL_ZERO, GL_ONE);
    DrawMeshes(list, list.decals);
    glDisable(GL_BLEND);
    // From here on passes write their own alpha over the shadows, so anything that should receive
    // shadows has to be drawn earlier.
    DrawMeshes(list, list.meshes);
    DrawSpheres(list);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent meshes are tested against depth but leave none, so they do not cut holes in one
    // another or in the particles and trails that follow.
    glDepthMask(GL_FALSE);
    DrawMeshes(list, list.transparentMeshes);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    DrawParticles(list);
    DrawTrails(list);

    // The shadows borrowed the alpha channel; a window must end up opaque.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    // Only alpha is writable here, so this clear sets it to 1 and leaves the picture alone.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Leaves masks open and depth test, blending and culling off for whatever draws next; a mask
    // left closed would also restrict later clears.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

// Finds the rectangle of the plane y = 0 that the camera sees. A ray through each screen corner is
// cut with the plane, and the four points are enclosed in an axis-aligned box in x and z.
Renderer::GroundArea Renderer::Area(const DrawList& list) const {
    const glm::mat4 inverse = glm::inverse(list.view.projection * list.view.view);
    const glm::vec3 eye = list.view.position;
    auto unproject = [&](float x, float y, float z) {
        glm::vec4 p = inverse * glm::vec4(x, y, z, 1.0f);
        // Perspective matrices leave w different from 1, so the division is needed to get back to
        // world coordinates.
        return glm::vec3(p) / p.w;
    };
    auto clampReach = [&](glm::vec2 p) {
        glm::vec2 offset = p - glm::vec2(eye.x, eye.z);
        float length = glm::length(offset);
        // Pulls a distant point back along its direction from the camera: an offset of 1000 is
        // scaled by 0.4. The division runs only for lengths above the limit, so it cannot hit
        // zero.
        return length > groundReach ? glm::vec2(eye.x, eye.z) + offset * (groundReach / length) : p;
    };
    // Inverted on purpose, so the first corner replaces both bounds.
    glm::vec2 low(1e30f), high(-1e30f);
    for (glm::vec2 corner : quadCorners) {
        const glm::vec3 nearPoint = unproject(corner.x, corner.y, -1);
        const glm::vec3 farPoint = unproject(corner.x, corner.y, 1);
        glm::vec2 ground(farPoint.x, farPoint.z);
        // Only a ray that starts above the ground and ends below it has a hit; otherwise, as with
        // a corner above the horizon, the far point's x and z stand in.
        if (nearPoint.y > 0 && farPoint.y < 0) {
            // The fraction of the way down to y = 0: from 10 above to 30 below it is 10 / 40 =
            // 0.25.
            const float t = nearPoint.y / (nearPoint.y - farPoint.y);
            const glm::vec3 hit = glm::mix(nearPoint, farPoint, t);
            ground = {hit.x, hit.z};
        }
        ground = clampReach(ground);
        low = glm::min(low, ground);
        high = glm::max(high, ground);
    }
    // How far the view's centre meets the ground (or the height, looking up).
    float focusDistance = std::max(eye.y, 1.0f);
    // Distance along a unit forward vector to y = 0: from height 10 with forward.y = -0.5 it is
    // 20. The threshold keeps a level view from dividing by almost nothing.
    if (list.view.forward.y < -1e-3f) focusDistance = -eye.y / list.view.forward.y;
    const float margin = 1.0f;
    return {{low.x - margin, low.y - margin, high.x + margin, high.y + margin}, focusDistance};
}

// glUniform writes to the program in use, so callers run Use on the same shader first. fogRange
// must already hold this frame's values.
void Renderer::SetCommonUniforms(const Shader& shader, const DrawList& list) const {
    const glm::mat4 viewProj = list.view.projection * list.view.view;
    glUniformMatrix4fv(shader.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(shader.Uniform("uLightDir"), 1, glm::value_ptr(lightDirection));
    glUniform3fv(shader.Uniform("uSkyColour"), 1, glm::value_ptr(skyColour));
    // Light thrown back by the ground: a channel of 0.5 gives 0.47, and a black ground still gives
    // 0.12.
    const glm::vec3 bounce = list.groundColour * 0.7f + glm::vec3(0.12f);
    glUniform3fv(shader.Uniform("uBounceColour"), 1, glm::value_ptr(bounce));
    glUniform3fv(shader.Uniform("uCameraPos"), 1, glm::value_ptr(list.view.position));
    glUniform3fv(shader.Uniform("uCameraForward"), 1, glm::value_ptr(list.view.forward));
    glUniform3fv(shader.Uniform("uCameraUp"), 1, glm::value_ptr(list.view.up));
    glUniform1f(shader.Uniform("uOrtho"), list.view.orthographic ? 1.0f : 0.0f);
    const glm::vec3 fog = FogColour(list.groundColour);
    glUniform3fv(shader.Uniform("uFogColour"), 1, glm::value_ptr(fog));
    glUniform2f(shader.Uniform("uFog"), fogRange.x, fogRange.y);
}

void Renderer::DrawShadows(const DrawList& list) {
    if (list.shadows.empty() || !shadowsInAlpha) return;
    glDisable(GL_DEPTH_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glEnable(GL_BLEND);
    // Overlapping shadows keep the stronger one instead of adding up: 0.4 over 0.3 stays 0.4.
    // GL_MAX ignores the blend factors.
    glBlendEquationSeparate(GL_FUNC_ADD, GL_MAX);
    glBlendFunc(GL_ONE, GL_ONE);
    shadowShader.Use();
    SetCommonUniforms(shadowShader, list);
    shadowBatch->SetInstances(list.shadows.data(), list.shadows.size());
    shadowBatch->DrawInstanced(list.shadows.size());
    ++calls;
    // The later passes set only blend factors and count on the equation being back to addition.
    glBlendEquation(GL_FUNC_ADD);
    glDisable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void Renderer::DrawGround(const DrawList& list, const GroundArea& area) {
    groundShader.Use();
    SetCommonUniforms(groundShader, list);
    glUniform4fv(groundShader.Uniform("uRect"), 1, glm::value_ptr(area.visible));
    glUniform3fv(groundShader.Uniform("uGroundColour"), 1, glm::value_ptr(list.groundColour));
    // Stays on for the passes that follow. GL also writes no depth while the test is off, so the
    // ground could not act as a floor without it.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Colour times one minus the shadows' alpha; the alpha stays for the decals.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_ONE_MINUS_DST_ALPHA, GL_ZERO, GL_ZERO, GL_ONE);
    // Six vertices are drawn without any buffer, but a core profile still demands a bound vertex
    // array.
    glBindVertexArray(emptyVao);
    // The ground is the floor of the depth buffer: objects below y = 0 stay hidden.
    glDrawArrays(GL_TRIANGLES, 0, 6);
    ++calls;
    glDisable(GL_BLEND);
}

// Shared by decals, opaque and transparent meshes, so blending and depth writes are left to the
// caller. Issues one instanced call for each kind that has instances.
void Renderer::DrawMeshes(const DrawList& list,
                          const std::array<std::vector<MeshInstance>, meshKindCount>& meshes) {
    meshShader.Use();
    SetCommonUniforms(meshShader, list);
    // Meshes are wound outward in world coordinates; whether that reads clockwise on screen
    // depends on the handedness of the camera's matrices.
    const float handedness = glm::determinant(list.view.projection * list.view.view);
    // A conventional right-handed view with a GL perspective has a negative determinant and keeps
    // counter-clockwise fronts; a mirrored one is positive and turns them clockwise. With the
    // wrong choice, culling would remove the near sides of solids.
    glFrontFace(handedness > 0 ? GL_CW : GL_CCW);
    for (int i = 0; i < meshKindCount; ++i) {
        const auto& instances = meshes[i];
        if (instances.empty()) continue;
        // A quad is a single sheet that can be seen from behind, while the other shapes are closed
        // and hide their back faces.
        const bool open = static_cast<MeshKind>(i) == MeshKind::Quad;
        if (open)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        glUniform1f(meshShader.Uniform("uTwoSided"), open ? 1.0f : 0.0f);
        meshBatches[i]->SetInstances(instances.data(), instances.size());
        meshBatches[i]->DrawInstanced(instances.size());
        ++calls;
    }
    // The quads and ribbons of the later passes are not wound for culling, so it must not stay on.
    glDisable(GL_CULL_FACE);
}

void Renderer::DrawSpheres(const DrawList& list) {
    if (list.spheres.empty()) return;
    sphereShader.Use();
    SetCommonUniforms(sphereShader, list);
    // Outlines are antialiased by coverage: blended over what is behind at the time, which is
    // the ground or a mesh; two cells' overlapping edges differ by one faint pixel at most.
    glEnable(GL_BLEND);
    // Takes the shader's colour as already multiplied by its alpha. Depth writes stay on, so
    // spheres hide whatever is drawn behind them later.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    sphereBatch->SetInstances(list.spheres.data(), list.spheres.size());
    sphereBatch->DrawInstanced(list.spheres.size());
    ++calls;
    glDisable(GL_BLEND);
}

void Renderer::DrawParticles(const DrawList& list) {
    if (list.particles.empty()) return;
    particleShader.Use();
    SetCommonUniforms(particleShader, list);
    // Up crossed with forward points right in a left-handed view: (0, 1, 0) x (0, 0, 1) = (1, 0,
    // 0).
    const glm::vec3 right = glm::normalize(glm::cross(list.view.up, list.view.forward));
    glUniform3fv(particleShader.Uniform("uCameraRight"), 1, glm::value_ptr(right));
    glUniform3fv(particleShader.Uniform("uCameraUp"), 1, glm::value_ptr(list.view.up));
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Particles are hidden by solid things but not by each other, since they leave no depth.
    glDepthMask(GL_FALSE);
    particleBatch->SetInstances(list.particles.data(), list.particles.size());
    particleBatch->DrawInstanced(list.particles.size());
    ++calls;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Builds flat ribbons that face the camera, which is why they are made anew from the trail points
// on each call. Every pair of neighbouring points becomes two triangles, so 5 points give 4
// segments and 24 vertices.
void Renderer::BuildTrailRibbons(const DrawList& list) {
    trailVertices.clear();
    for (const TrailRange& trail : list.trails) {
        const TrailPoint* points = list.trailPoints.data() + trail.first;
        const uint32_t n = trail.count;
        auto side = [&](uint32_t i) {
            // The direction runs from the previous point to the next one, which smooths the bends;
            // at either end the point itself replaces the missing neighbour.
            const glm::vec3 tangent =
                points[std::min(i + 1, n - 1)].position - points[i > 0 ? i - 1 : 0].position;
            // Orthographic sight lines are parallel, so one direction serves all points; in
            // perspective it differs from point to point.
            const glm::vec3 toEye = list.view.orthographic
                                        ? -list.view.forward
                                        : list.view.position - points[i].position;
            glm::vec3 across = glm::cross(tangent, toEye);
            const float length = glm::length(across);
            // The cross product vanishes when points coincide or the trail runs straight at the
            // eye. The ribbon then narrows to nothing there instead of dividing by zero.
            across = length > 1e-6f ? across / length : glm::vec3(0);
            return across * (points[i].width * 0.5f);
        };
        glm::vec3 previous = side(0);
        for (uint32_t i = 0; i + 1 < n; ++i) {
            const glm::vec3 next = side(i + 1);
            const TrailPoint& a = points[i];
            const TrailPoint& b = points[i + 1];
            // The fourth component is 1 on one edge and -1 on the other, so across the ribbon it
            // passes through 0 at the centre line.
            const TrailVertex a0{glm::vec4(a.position + previous, 1), a.colour};
            const TrailVertex a1{glm::vec4(a.position - previous, -1), a.colour};
            const TrailVertex b0{glm::vec4(b.position + next, 1), b.colour};
            const TrailVertex b1{glm::vec4(b.position - next, -1), b.colour};
            trailVertices.insert(trailVertices.end(), {a0, a1, b0, b0, a1, b1});
            // Reusing the offset makes neighbouring segments share their edge exactly, without
            // gaps at the joints.
            previous = next;
        }
    }
}

void Renderer::DrawTrails(const DrawList& list) {
    if (list.trails.empty()) return;
    BuildTrailRibbons(list);
    trailShader.Use();
    SetCommonUniforms(trailShader, list);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // All trails go up as one list of separate triangles, so a single call draws them without
    // joining one trail to the next.
    trailBatch->SetVertices(trailVertices.data(), trailVertices.size() * sizeof(TrailVertex));
    trailBatch->DrawTriangles(trailVertices.size());
    ++calls;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace cf
