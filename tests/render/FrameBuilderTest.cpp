/*
 * Builds small scenes by hand and checks the draw list that FrameBuilder makes of them, with no
 * window or GL context. The fixture's Mesh helper places objects in a shared scene, Build turns
 * that scene into a fresh list, and Count reads one kind's opaque meshes from it. The tests follow
 * how a renderer is sorted into impostor spheres, opaque or transparent meshes, decals or the
 * ground colour, and then cover shadows, the camera, culling, particles and trails.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "engine/feedback/MeshRenderer.h"
#include "engine/feedback/ParticleSystem.h"
#include "engine/feedback/TrailRenderer.h"
#include "render/FrameBuilder.h"

namespace cf {
namespace {

class FrameBuilderTest : public ::testing::Test {
protected:
    // Returns the new component so that a test can go on to change its material, rotation, shadow
    // casting or active state. The default colour has alpha 1, which keeps a mesh out of the
    // transparent lists.
    MeshRenderer& Mesh(MeshKind kind, glm::vec3 position, glm::vec3 scale,
                       glm::vec4 colour = {0.4f, 0.8f, 0.7f, 1}) {
        GameObject& object = scene.CreateObject("mesh");
        object.transform().SetLocalPosition(position);
        object.transform().SetLocalScale(scale);
        auto& mesh = object.AddComponent<MeshRenderer>();
        mesh.mesh = kind;
        mesh.color = colour;
        return mesh;
    }
    DrawList Build() {
        DrawList list;
        builder.Build(scene, {540, 960}, list);
        return list;
    }
    // Counts opaque meshes only: transparent ones, decals and impostor spheres lie in lists of
    // their own, so a zero here does not mean that nothing is drawn.
    static size_t Count(const DrawList& list, MeshKind kind) {
        return list.meshes[static_cast<int>(kind)].size();
    }

    Scene scene;
    FrameBuilder builder;
};

TEST_F(FrameBuilderTest, OpaqueSpheresBecomeImpostorsAndTheRestMeshes) {
    Mesh(MeshKind::Sphere, {1, 0.5f, 2}, glm::vec3(1.0f)).SetFloat("_Glow", 0.6f);
    Mesh(MeshKind::Sphere, {0, 0.2f, 0}, {0.4f, 0.1f, 0.4f});  // an eye squashed into a disc
    Mesh(MeshKind::Box, {0, 0.5f, 0}, glm::vec3(1.0f));
    // This cylinder is as thin and low as a decal, but its alpha of 0.22 sends it to the
    // transparent meshes.
    Mesh(MeshKind::Cylinder, {0, 0.01f, 0}, {0.8f, 0.005f, 0.8f}, {1, 1, 1, 0.22f});
    Mesh(MeshKind::Cone, {0, 0, 0}, glm::vec3(1.0f), {1, 0, 0, 0});  // invisible: not drawn
    // A disabled component and an inactive object are separate ways to hide a mesh, and both must
    // keep it out of the list.
    Mesh(MeshKind::Blade, {0, 0, 0}, glm::vec3(1.0f)).SetEnabled(false);
    Mesh(MeshKind::Torus, {0, 0, 0}, glm::vec3(1.0f)).gameObject().SetActive(false);

    const DrawList list = Build();
    // Fatal on failure, because the lines below index both spheres. They come in the order they
    // were created.
    ASSERT_EQ(list.spheres.size(), 2u);
    EXPECT_EQ(list.spheres[0].centre, glm::vec3(1, 0.5f, 2));
    EXPECT_EQ(list.spheres[0].axes[1], glm::vec3(0, 1, 0));
    EXPECT_FLOAT_EQ(list.spheres[0].glow, 0.6f);
    // An axis carries the object's scale: a height of 0.1 gives (0, 0.1, 0), where the unit sphere
    // above gives (0, 1, 0).
    EXPECT_EQ(list.spheres[1].axes[1], glm::vec3(0, 0.1f, 0));
    EXPECT_EQ(Count(list, MeshKind::Sphere), 0u);
    EXPECT_EQ(Count(list, MeshKind::Box), 1u);
    EXPECT_EQ(list.transparentMeshes[static_cast<int>(MeshKind::Cylinder)].size(), 1u);
    EXPECT_EQ(
        Count(list, MeshKind::Cone) + Count(list, MeshKind::Blade) + Count(list, MeshKind::Torus),
        0u);
}

TEST_F(FrameBuilderTest, MaterialColourOverridesTheBaseColour) {
    // The base colour is the helper's greenish default, so pure red can only come from the
    // material.
    Mesh(MeshKind::Box, {0, 0, 0}, glm::vec3(1.0f)).SetColor("_Color", {1, 0, 0, 1});
    EXPECT_EQ(Build().meshes[static_cast<int>(MeshKind::Box)][0].colour, glm::vec4(1, 0, 0, 1));
}

TEST_F(FrameBuilderTest, TheLocationsGroundColoursTheGroundInsteadOfBeingDrawn) {
    // A ground quad laid face up, or tiles as thin boxes: either is the ground.
    MeshRenderer& quad = Mesh(MeshKind::Quad, {0, 0, 0}, {40, 40, 1}, {0.5f, 0.5f, 0.5f, 1});
    // A quarter turn about x lays the quad flat; the unrotated quad further down stands upright
    // and is drawn as a mesh.
    quad.transform().SetLocalEulerAngles({90, 0, 0});
    // A tile covers 60 by 60, or 3600 square units, against the quad's 1600, so its colour wins
    // although the quad was made first.
    Mesh(MeshKind::Box, {0, 0.005f, 0}, {60, 0.01f, 60}, {0.82f, 0.74f, 0.55f, 1});
    Mesh(MeshKind::Box, {60, 0.005f, 0}, {60, 0.01f, 60}, {0.82f, 0.74f, 0.55f, 1});
    // Flat patches on the ground are decals; a shield's face is a quad like any other.
    Mesh(MeshKind::Cylinder, {3, 0.012f, 0}, {9, 0.005f, 7}, {0.9f, 0.8f, 0.6f, 1});
    Mesh(MeshKind::Quad, {0, 1, 0}, glm::vec3(1.0f));
    // A thin box standing up, or lying flat in the air, is no ground.
    Mesh(MeshKind::Box, {0, 15, 0}, {60, 30, 0.01f});
    // Flat and as large as a tile, but 3 units up. With the upright box it makes the two boxes
    // counted below; the two tiles are left out.
    Mesh(MeshKind::Box, {0, 3, 0}, {60, 0.01f, 60});

    const DrawList list = Build();
    EXPECT_EQ(list.groundColour, glm::vec3(0.82f, 0.74f, 0.55f)) << "the largest tile's colour";
    EXPECT_EQ(Count(list, MeshKind::Quad), 1u);
    EXPECT_EQ(Count(list, MeshKind::Box), 2u);
    EXPECT_EQ(list.decals[static_cast<int>(MeshKind::Cylinder)].size(), 1u);
}

TEST_F(FrameBuilderTest, ShadowsSitUnderCastersAndFadeWithHeight) {
    Mesh(MeshKind::Sphere, {0, 0.5f, 0}, glm::vec3(1.0f));
    Mesh(MeshKind::Sphere, {2, 2.0f, 0}, glm::vec3(1.0f));
    Mesh(MeshKind::Sphere, {3, 20.0f, 0}, glm::vec3(1.0f));  // far above: no shadow left
    Mesh(MeshKind::Sphere, {-5, 0.5f, 0}, glm::vec3(1.0f)).castShadows = false;

    const DrawList list = Build();
    // Four spheres give two shadows: the one at height 20 has faded out entirely, and the last has
    // casting turned off.
    ASSERT_EQ(list.shadows.size(), 2u);
    // The centre gets a slack of 0.3 across, while the radius is held to 0.0001.
    EXPECT_NEAR(list.shadows[0].centre.x, 0.0f, 0.3f);
    EXPECT_NEAR(list.shadows[0].radius, 0.7f, 1e-4f);
    EXPECT_FLOAT_EQ(list.shadows[0].strength, 1.0f);
    EXPECT_LT(list.shadows[1].strength, list.shadows[0].strength);
    EXPECT_GT(list.shadows[1].strength, 0.0f);
}

TEST_F(FrameBuilderTest, TheMainCameraGivesTheView) {
    // The untagged camera is made first and stands 100 units aside, so taking the first camera
    // found would fail the position check.
    GameObject& other = scene.CreateObject("Other");
    other.AddComponent<Camera>();
    other.transform().SetLocalPosition({100, 0, 0});
    GameObject& main = scene.CreateObject("Camera");
    main.tag = "MainCamera";
    main.AddComponent<Camera>().orthographic = true;
    main.transform().SetLocalPosition({0, 40, 0});
    // A pitch of 90 degrees turns the camera straight down, hence a forward y of -1.
    main.transform().SetLocalEulerAngles({90, 0, 0});

    const DrawList list = Build();
    EXPECT_TRUE(list.view.orthographic);
    EXPECT_NEAR(glm::distance(list.view.position, glm::vec3(0, 40, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(list.view.forward.y, -1.0f, 1e-4f);
}

// A camera looking straight down on the origin from 40 up sees a few units round it: a crowd of
// cells, spikes and shadows 200 units away draws no instances; a cell on the edge of the view
// still draws.
TEST_F(FrameBuilderTest, WhatLiesOutsideTheViewDrawsNoInstances) {
    // Each projection gets its own scene, so the meshes of one pass are not counted in the next.
    for (const bool orthographic : {false, true}) {
        Scene fresh;
        GameObject& eye = fresh.CreateObject("Camera");
        eye.tag = "MainCamera";
        Camera& camera = eye.AddComponent<Camera>();
        camera.orthographic = orthographic;
        camera.orthographicSize = 10;
        eye.transform().SetLocalPosition({0, 40, 0});
        eye.transform().SetLocalEulerAngles({90, 0, 0});
        auto mesh = [&](MeshKind kind, glm::vec3 at) {
            GameObject& object = fresh.CreateObject("mesh");
            object.transform().SetLocalPosition(at);
            object.AddComponent<MeshRenderer>().mesh = kind;
        };
        for (int i = 0; i < 50; ++i) {
            const glm::vec3 far{200.0f + static_cast<float>(i), 0.5f, -150.0f};
            mesh(MeshKind::Sphere, far);
            mesh(MeshKind::Cone, far + glm::vec3(0.5f, 0, 0));
        }
        // Something in view has to survive, or a builder that dropped everything would pass the
        // checks for empty lists.
        fresh.CreateObject("burst").AddComponent<ParticleSystem>().Emit(5);
        DrawList list;
        builder.Build(fresh, {540, 960}, list);
        EXPECT_TRUE(list.spheres.empty()) << orthographic;
        EXPECT_EQ(Count(list, MeshKind::Cone), 0u) << orthographic;
        EXPECT_TRUE(list.shadows.empty()) << orthographic;
        EXPECT_EQ(list.particles.size(), 5u) << "the burst at the origin is in view";

        // Half a cell inside the view's edge; the view is narrower across than up and down.
        const float edge = orthographic ? 10 * camera.aspect()
                                        : 40 * camera.aspect() * std::tan(glm::radians(30.0f));
        // The centre lies 0.3 outside the edge, so culling by centre alone would lose this sphere.
        // At an aspect of 540 / 960 = 0.5625 the edge is at 5.625 in the orthographic view and
        // about 12.99 in perspective.
        mesh(MeshKind::Sphere, {edge + 0.3f, 0.5f, 0});
        builder.Build(fresh, {540, 960}, list);
        EXPECT_EQ(list.spheres.size(), 1u) << orthographic;
    }
}

TEST_F(FrameBuilderTest, ParticlesAndTrailsAreDrawnAsTheyAreNow) {
    GameObject& burst = scene.CreateObject("burst");
    auto& particles = burst.AddComponent<ParticleSystem>();
    particles.Emit(5);
    GameObject& mover = scene.CreateObject("core");
    auto& trail = mover.AddComponent<TrailRenderer>();
    trail.startColor = {1, 0.9f, 0.3f, 1};
    for (int i = 0; i < 5; ++i) {
        // Each move is followed by a frame, so the trail can record the object on its way from x =
        // 0 to x = 4.
        mover.transform().SetLocalPosition({static_cast<float>(i), 0.5f, 0});
        scene.Frame(1.0f / 60.0f);
    }

    const DrawList list = Build();
    // Compared with the particles alive now and not with the 5 emitted, since the frames above may
    // have ended some.
    EXPECT_EQ(list.particles.size(), particles.particles().size());
    ASSERT_EQ(list.trails.size(), 1u);
    const TrailRange range = list.trails[0];
    // With fewer than two points the oldest and the newest would be the same one, and the
    // comparisons below would mean nothing.
    ASSERT_GE(range.count, 2u);
    // Oldest first, the newest at the object, the newest the widest and most opaque.
    const TrailPoint& oldest = list.trailPoints[range.first];
    // A range is a slice of the shared point array: with first 0 and count 5, the newest point is
    // at index 4.
    const TrailPoint& newest = list.trailPoints[range.first + range.count - 1];
    EXPECT_EQ(newest.position, glm::vec3(4, 0.5f, 0));
    EXPECT_GT(newest.width, oldest.width);
    EXPECT_GT(newest.colour.w, oldest.colour.w);
}

}  // namespace
}  // namespace cf
