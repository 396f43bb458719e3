/*
 * Assembles the sword as a tree of objects: a root with the weapon component, a pivot model below
 * it, and under the pivot the guard, the grip, a chain of blade segments and one trigger volume.
 * The building function travels inside a template and works from its own copy of the tuning
 * values. While a sword is built, its sway curve is sampled into a table of rotations, one per
 * frame at 60 frames a second, plus a frame delay for each segment. That sampling has to come
 * after the segments and the curve are set.
 */
#include "content/SwordTemplate.h"

#include <cmath>
#include <string>

#include "content/ContentTables.h"
#include "content/ModelParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/core/Scene.h"
#include "engine/feedback/MeshRenderer.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "organs/Damage.h"
#include "organs/Limb.h"
#include "organs/Sword.h"

namespace cf {

namespace {

constexpr glm::vec4 steel{0.82f, 0.86f, 0.92f, 1};
constexpr glm::vec4 hilt{0.42f, 0.3f, 0.22f, 1};
constexpr glm::vec4 guard{0.95f, 0.78f, 0.3f, 1};
// The blade: four segments of this length after a hilt of 0.35, tip at 3.15.
constexpr int segmentCount = 4;
constexpr float segmentLength = 0.7f;
constexpr float bladeStart = 0.35f;

// The swing's shape over one loop: keys joined by cosine steps, so the sway eases through its
// turning points.
float Evaluate(const std::vector<glm::vec2>& curve, float t) {
    // The keys must be in ascending x. A time before the first key or after the last holds that
    // key's value, and an empty curve gives no sway at all.
    if (curve.empty()) return 0;
    if (t <= curve.front().x) return curve.front().y;
    for (size_t i = 1; i < curve.size(); ++i) {
        const glm::vec2 a = curve[i - 1];
        const glm::vec2 b = curve[i];
        // The first key at or past t ends the interval, so a time exactly on a key gives that
        // key's own value.
        if (t > b.x) continue;
        const float span = b.x - a.x;
        const float u = span > 0 ? (t - a.x) / span : 1;
        // Halfway from {0, 0} to {0.25, 1}, at t = 0.125, u is 0.5 and the result 0.5. A quarter
        // of the way u is 0.25 and the result only about 0.15, which is the slow start.
        return a.y + (b.y - a.y) * (1 - std::cos(u * Maths::pi)) * 0.5f;
    }
    return curve.back().y;
}

}  // namespace

void SwordTemplate::Bake(Limb& limb) {
    // At least one frame, so that the division by frames below holds for a zero or tiny duration.
    // Two seconds give 120 frames.
    limb.frames = std::max(1, Maths::RoundToInt(limb.duration * 60));
    float angle = 0;
    glm::vec3 axis{0, 1, 0};
    // Rounding can leave w slightly outside -1 to 1, where acos would return NaN.
    const float w = std::clamp(limb.rotation.w, -1.0f, 1.0f);
    const float half = std::acos(w);
    // The quaternion holds the cosine of half the angle in w and the axis times the sine of that
    // half in x, y, z. Near no rotation the sine vanishes and the axis can't be recovered, so
    // angle 0 about the y axis stays.
    if (std::sin(half) > 1e-6f) {
        angle = 2 * half * Maths::rad2Deg;
        axis = glm::vec3(limb.rotation.x, limb.rotation.y, limb.rotation.z) / std::sin(half);
    }
    limb.rotations.clear();
    for (int k = 0; k < limb.frames; ++k) {
        // t stops one frame short of 1. The curve's end equals its start here, so sampling t = 1
        // too would show the same pose twice at the seam.
        const float t = static_cast<float>(k) / static_cast<float>(limb.frames);
        // With 14 degrees and a factor of 0.9 the sway peaks at 12.6 degrees to either side.
        limb.rotations.push_back(
            Maths::AngleAxis(angle * limb.factor * Evaluate(limb.curve, t), axis));
    }
    // Delays are whole frames: a shift of 0.1 s gives 0, 6, 12 and 18 for four segments.
    limb.shifts.clear();
    for (size_t i = 0; i < limb.segments.size(); ++i)
        limb.shifts.push_back(Maths::RoundToInt(static_cast<float>(i) * limb.shift * 60));
}

Template SwordTemplate::Build() {
    return Build(ContentTables::Current().organs);
}

Template SwordTemplate::Build(const OrganValues& values) {
    // The values are captured by copy because the function outlives the reference passed to Build.
    return {"Sword", values.swordStock, [values](Scene& scene, Transform* parent) -> GameObject& {
                GameObject& root = scene.CreateObject("Sword", parent);
                auto& sword = root.AddComponent<Sword>();
                sword.type = UpgradeType::Sword;
                sword.onTop = false;
                sword.cooldown = values.swordCooldown;
                sword.damage = values.swordDamage;
                sword.swordLength = 0;

                GameObject& model = ModelParts::Child(scene, "Model", root.transform(), {0, 0, 0});
                // The model is the pivot that aims and thrusts at unit scale, so it draws nothing
                // itself: its unit box would be a slab over the creature. The guard, hilt and blade
                // hang under it so that aiming and the thrust move them all.
                sword.model = &ModelParts::Mesh(model, MeshKind::Box, guard);
                sword.model->SetEnabled(false);
                model.transform().SetLocalScale(glm::vec3(1));
                ModelParts::Mesh(ModelParts::Child(scene, "Guard", model.transform(), {0, 0, 0.2f},
                                                   {0.55f, 0.12f, 0.14f}),
                                 MeshKind::Box, guard);
                GameObject& grip = ModelParts::Child(scene, "Grip", model.transform(),
                                                     {0, 0, 0.05f}, {0.12f, 0.12f, 0.35f});
                // The scale acts before the turn, so the 0.35 given for y ends up along the
                // blade's z axis.
                grip.transform().SetLocalRotation(Maths::AngleAxis(90, {1, 0, 0}));
                ModelParts::Mesh(grip, MeshKind::Cylinder, hilt);

                GameObject& bladeRoot =
                    ModelParts::Child(scene, "Blade", model.transform(), {0, 0, bladeStart});
                auto& limb = bladeRoot.AddComponent<Limb>();
                Transform* previous = &bladeRoot.transform();
                for (int i = 0; i < segmentCount; ++i) {
                    // Each position is relative to the parent segment, so only the first starts at
                    // the blade's root. The last begins at 0.35 + 3 × 0.7 = 2.45 and ends at 3.15.
                    const glm::vec3 at = i == 0 ? glm::vec3(0) : glm::vec3(0, 0, segmentLength);
                    GameObject& segment =
                        ModelParts::Child(scene, "Segment" + std::to_string(i), *previous, at);
                    // The blade mesh points along +Y; the segment chain runs along +Z.
                    GameObject& piece = ModelParts::Child(
                        scene, "Edge", segment.transform(), {0, 0, segmentLength * 0.5f},
                        {0.28f - 0.04f * static_cast<float>(i), segmentLength, 0.08f});
                    // The size sits on this child and not on the segment, since the next segment
                    // hangs under the segment and would inherit it. Widths taper 0.28, 0.24, 0.20,
                    // 0.16.
                    piece.transform().SetLocalRotation(Maths::AngleAxis(90, {1, 0, 0}));
                    ModelParts::Mesh(piece, MeshKind::Blade, steel);
                    limb.segments.push_back(&segment.transform());
                    previous = &segment.transform();
                }
                limb.rotation = Maths::AngleAxis(14, {0, 1, 0});
                limb.duration = 2;
                limb.shift = 0.1f;
                limb.factor = 0.9f;
                limb.curve = {{0, 0}, {0.25f, 1}, {0.5f, 0}, {0.75f, -1}, {1, 0}};
                // Bake reads the segment list and all the values above, so a change to any of them
                // has to come before this call.
                Bake(limb);
                sword.limb = &limb;

                // The blade's volume runs the blade's length; it does not bend with the sway.
                GameObject& edge = ModelParts::Child(scene, "Sting", model.transform(), {0, 0, 0});
                edge.layer = Layers::PlayerWeapon;
                auto& volume = edge.AddComponent<CapsuleCollider>();
                volume.isTrigger = true;
                volume.direction = CapsuleCollider::AxisZ;
                volume.radius = values.swordBladeRadius;
                volume.height = segmentCount * segmentLength + 0.1f;
                // The middle of the straight blade: 0.35 + 1.4 = 1.75 from the pivot.
                volume.center = {0, 0, bladeStart + segmentCount * segmentLength * 0.5f};
                edge.AddComponent<Damage>().weapon = &sword;
                sword.coll = &volume;
                return root;
            }};
}

}  // namespace cf
