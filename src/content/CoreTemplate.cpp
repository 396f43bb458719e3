/*
 * Describes how a core is made: a name, how many copies to stock, and a function that builds one
 * in a given scene under a given parent. The root carries the Core component, its pickup trigger
 * and its trail, while a child object carries the visible sphere. The numbers come from the
 * content tables, except the look of the sphere, which is set here.
 */
#include "content/CoreTemplate.h"

#include "content/ContentTables.h"
#include "content/EffectTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/feedback/MeshRenderer.h"
#include "engine/feedback/TrailRenderer.h"
#include "engine/physics/Layers.h"
#include "engine/physics/SphereCollider.h"
#include "world/Core.h"

namespace cf {

namespace {

constexpr glm::vec4 gold{1.0f, 0.83f, 0.25f, 1};

}  // namespace

Template CoreTemplate::Build() {
    // Both sets of values are copied, and the lambda captures the copies. It can run long after
    // Build has returned, and a Reload in between neither breaks it nor changes what it builds.
    const CoreValues values = ContentTables::Current().core;
    const TrailValues streak = ContentTables::Current().effects.coreTrail;
    return {"Core", values.stock, [values, streak](Scene& scene, Transform* parent) -> GameObject& {
                GameObject& root = scene.CreateObject("Core", parent);
                root.layer = Layers::Core;
                auto& core = root.AddComponent<Core>();
                core.experience = values.experience;

                auto& pickup = root.AddComponent<SphereCollider>();
                pickup.isTrigger = true;
                pickup.radius = values.pickupRadius;
                // The Core component gets pointers to its collider and, below, its trail, so both
                // must stay on the object as long as it uses them.
                core.coll = &pickup;

                auto& trail = root.AddComponent<TrailRenderer>();
                EffectTemplates::Tune(trail, streak);
                core.trail = &trail;

                // The sphere is a child so that its lift and scale apply to it alone and leave the
                // trigger's radius and the trail on the root untouched.
                GameObject& bead = scene.CreateObject("Bead", &root.transform());
                // Lifted clear of the ground plane, which hides whatever lies below it.
                bead.transform().SetLocalPosition({0, 0.3f, 0});
                bead.transform().SetLocalScale(glm::vec3(0.35f));
                auto& mesh = bead.AddComponent<MeshRenderer>();
                mesh.mesh = MeshKind::Sphere;
                mesh.color = gold;
                // Cores glow a little all the time: they are what the player walks towards.
                mesh.SetFloat("_Glow", 0.35f);
                return root;
            }};
}

}  // namespace cf
