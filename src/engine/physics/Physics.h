#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/SceneSystem.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ContactPoint.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/GridSeparation.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RaycastHit.h"

class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btRigidBody;
struct btBroadphasePair;
struct btDispatcherInfo;

namespace cf {

class Collider;
class Rigidbody;
class Transform;

// The scene's Bullet world (Scene::system<Physics>()). One step per fixed step, after the
// FixedUpdate pass:
//   1. bodies and colliders take their poses, sizes and layers from their transforms, skipping
//      whatever has not changed; compounds whose children moved recompute their bounds once;
//   2. Bullet steps 0.02 s; right after its narrowphase, small triggers that moved further than
//      their own thickness are swept from their previous pose, so they cannot pass through a cell
//      between two steps;
//   3. balls of layers that Bullet leaves to the grid (enemy cells among themselves) are pushed
//      apart, mass-weighted;
//   4. bodies' positions go back to their transforms;
//   5. trigger exits, trigger enters, then collision begins, in a fixed order, to the components
//      of each collider's object and of its body's object.
// Events describe the poses at the start of the step. A handler may destroy, pool or switch off
// anything: an event whose collider was switched off by an earlier handler is dropped, and no
// call reaches a destroyed object.
//
// Colliders of the same body never meet. Trigger events need no body on either side; collision
// events need a dynamic body on one.
class Physics final : public SceneSystem {
public:
    static constexpr uint32_t allLayers = 0xffffffffu;

    explicit Physics(Scene& scene);
    ~Physics() override;

    void FixedStep() override;
    void OnHierarchyChanged(GameObject& root) override;

    // Queries see the world as of the last step. layerMask holds Layers::Bit values.
    std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                      uint32_t layerMask = allLayers, bool hitTriggers = false);
    // Every collider overlapping the ball, in id order.
    void OverlapSphere(glm::vec3 center, float radius, std::vector<Collider*>& results,
                       uint32_t layerMask = allLayers, bool hitTriggers = false);

    // Room in the step's working lists for this many colliders in play, each in a contact and an
    // overlap at once, and in Bullet's pairs and solver for this many of its objects (a body
    // counts once, whatever its cells), each in a pair and pressed at once: what a level's limits
    // can have, said before it is played, so that no list reaching a new size in play allocates.
    // Room is never given back.
    void Reserve(size_t colliders, size_t objects);
    // Room in Bullet's own memory for this many colliders on no body (cores, shots) in its world
    // at once, and for as many pairs with bodies of at most cellsPerBody cells; and for the
    // broadphase entries of that many bodies and their cells.
    void ReserveBullet(size_t standalone, size_t bodies, size_t cellsPerBody);

    int colliderCount() const { return colliderTotal; }
    int bodyCount() const { return bodyTotal; }

private:
    friend class Collider;
    friend class Rigidbody;

    struct Bullet;

    // Two cache lines: the first holds all that the walks over balls and over scenery read (the
    // separation and its obstacles, the tests between balls, the bounds), so a crowd's cells cost
    // one line each there.
    struct alignas(64) ColliderSlot {
        // The pose last given to Bullet: world space, or the body's frame for compound children.
        glm::vec3 position{0.0f};
        glm::quat rotation{1, 0, 0, 0};
        glm::vec4 size{0.0f};
        int layer = 0;
        Collider* collider = nullptr;  // none: a free slot
        int body = -1;                 // the owning body's slot, also for a body's triggers
        bool isTrigger = false;
        // Placed or resized since the last step: awake for at least one step, so that its new
        // bounds and pairs are taken even if nothing moves.
        bool fresh = false;
        bool still = false;  // resting in the world of still triggers, out of Bullet's step
        // A compound child's pose as last worked out: while its transform has not moved, nothing
        // between it and its body changed and it sits at its centre, only its scale can differ
        // (a breathing cell), and the pose needs no walk through the chain's turns.
        bool known = false;  // the pose was worked out with the collider at its centre

        GameObject* object = nullptr;  // the collider's
        int childIndex = -1;           // index in the body's compound (a body's solid colliders)
        uint32_t moves = 0;            // its transform's move count
        std::unique_ptr<btCollisionShape> shape;
        uint32_t chain = 0;  // the change counts between it and its body, and the body's rescales
        float thickness = 0;
        float bounded = 0;                              // the radius its body's bounds hold it at
        int memberIndex = -1;                           // index in the body's member list
        std::unique_ptr<btCollisionObject> standalone;  // colliders outside a compound
        // The first transforms above its own as last walked, fetched ahead of the walk. Only
        // ever prefetched, never read: after a change of parent they may be gone.
        const void* above[2] = {};
    };
    static_assert(sizeof(ColliderSlot) == 128);

    // Where a resting trigger was when it came to rest: while the change counts of its transform
    // and of each one above it, its centre and its size stay the same, it needs no placement
    // worked out from its chain of transforms.
    struct RestPose {
        static constexpr int levels = 4;  // a deeper chain takes the long way every step
        uint32_t changes[levels] = {};    // from the collider's transform up to the root
        int depth = 0;                    // 0: not kept
        glm::vec3 center{0.0f};
        glm::vec3 scale{1.0f};
    };

    // Three cache lines: the walks before and after Bullet's step (the sync, the write-back) read
    // only the first two.
    struct alignas(64) BodySlot {
        Rigidbody* rigidbody = nullptr;  // none: a free slot
        // The component's parts, so that the walks over the bodies need not fetch the component
        // (its own memory) to reach them.
        btRigidBody* rigid = nullptr;
        Transform* transform = nullptr;
        // The transform as last synced or written: while these stand, position, rotation and
        // scale are as they were, and a body that only turned keeps its position.
        const Transform* parent = nullptr;
        glm::vec3 position{0.0f};   // the transform's pose when last synced
        glm::vec3 simulated{0.0f};  // Bullet's position before the step
        uint32_t changes = 0;       // the transform's change count
        uint32_t above = 0;         // the sum of its ancestors' change counts

        glm::quat rotation{1, 0, 0, 0};
        glm::vec3 local{0.0f};
        uint32_t resizes = 0;   // of its changes, those of its own scale
        uint32_t rescaled = 0;  // goes up when scale changes
        glm::vec3 scale{1.0f};
        float mass = 0;
        bool isKinematic = false;
        bool compoundChanged = false;
        int nonSpheres = 0;  // children that are not spheres
        uint32_t group = 0;

        btCompoundShape* compound = nullptr;
        std::vector<int> children;  // solid colliders, in compound order
        std::vector<int> members;   // every collider that belongs to it
        uint32_t mask = 0;
    };
    static_assert(sizeof(BodySlot) == 192);

    struct Sweep {
        int slot;
        glm::vec3 from;
        glm::quat fromRotation;
    };

    // A begun solid pair, its points seen from a: beginPoints[first] .. [first + count - 1].
    struct PendingCollision {
        int a;
        int b;
        int first;
        int count;
    };

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& rigidbody);
    void Remove(Rigidbody& rigidbody);

    int FindBody(const Collider& collider) const;
    void Place(int slot);
    void Unplace(int slot);
    void Reattach(int slot);
    void JoinCompound(int slot, int body);
    void LeaveCompound(int slot);
    void AddStandalone(int slot, glm::vec3 scale);
    void RemoveStandalone(int slot);
    void Rest(int slot, glm::vec3 scale);
    bool MayRest(int slot);
    static bool LiesWherePlaced(const ColliderSlot& s);
    void GoToRest(int slot, glm::vec3 scale);
    void KeepRestPose(int slot, glm::vec3 scale);
    bool StillWhereItRests(int slot) const;
    void Wake(int slot);
    bool TouchesStill(btCollisionObject& object, uint32_t group, uint32_t mask);
    uint32_t StillLayers() const;
    static uint32_t LayersCounted(const int (&byLayer)[Layers::Count]);
    void CountStepped(const ColliderSlot& s, int change);
    void RefreshBodyFilter(int body);
    void RefreshBodyKind(int body);
    void ConfigureBody(int body);
    void ReAddBody(int body);

    void ForgetLeavers();
    void SyncBodies(float dt);
    void SyncPose(int slot, uint32_t above);
    static void Remember(BodySlot& body, const Transform& t, uint32_t above);
    void SyncColliders();
    void SyncCollider(int slot);
    bool KeptPose(ColliderSlot& s, glm::vec3& scale) const;
    void RecomputeBounds(BodySlot& body);
    void AfterNarrowphase();
    void CollectManifolds();
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);
    void TestBallPairs();
    void TestStillTriggers();
    void TestAgainstStill(btCollisionObject& object, uint32_t group, uint32_t mask);

    struct Ball {
        glm::vec3 centre;
        float radius;
        int slot;
    };
    void TestBalls(const btCollisionObject* first, const btCollisionObject* second);
    void GatherBalls(const btCollisionObject* object, std::vector<Ball>& balls) const;
    void RunSweeps();
    void PrefetchBody(int slot) const;
    void Separate();
    void AddObstacles();
    void WriteBack();
    void Dispatch();
    void CollectBegins();
    void DeliverTrigger(int self, int other, bool enter);
    void DeliverCollision(const PendingCollision& pending, bool seenByB);
    bool Live(int slot) const;

    int SlotOf(const btCollisionObject* object, int child) const;
    bool Accepts(int slot, uint32_t layerMask, bool hitTriggers) const;
    void RefreshBounds();

    std::vector<ColliderSlot> colliders;
    std::vector<int> freeColliders;
    std::vector<int> leftColliders;  // freed once the tracker has forgotten them
    std::vector<char> leftFlags;
    std::vector<BodySlot> bodies;
    std::vector<int> freeBodies;
    std::vector<Sweep> sweeps;
    std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>> ballPairs;
    std::vector<Ball> leftBalls, rightBalls;
    ContactTracker contacts;
    GridSeparation separation;
    std::vector<int> separatedBodies;  // body slots, by the separation's body index
    std::vector<PendingCollision> pendingCollisions;
    std::vector<ContactPoint> beginPoints;
    // Dispatch's working lists, kept so that a step allocates nothing once they have grown.
    std::vector<ContactTracker::Pair> exitedInOrder, enteredInOrder;
    Collision delivered;
    std::vector<Collider*> hierarchyColliders;
    std::vector<int> leavingMembers, stayingMembers;  // Remove(Rigidbody)'s working lists
    uint32_t nextSerial = 1;
    int colliderTotal = 0;
    int bodyTotal = 0;
    bool boundsStale = false;
    std::vector<RestPose> restPoses;         // by collider slot, written as each comes to rest
    int stillByLayer[Layers::Count] = {};    // triggers resting in the world of still triggers
    int steppedByLayer[Layers::Count] = {};  // colliders on their own in the step's world
    // Last, so the Bullet world goes first and never sees a collision object freed before it.
    std::unique_ptr<Bullet> bullet;
};

}  // namespace cf
