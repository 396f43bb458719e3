#include "engine/physics/Physics.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletMemory.h"
#include "engine/physics/BusySolver.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/CrowdBroadphase.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SteppedWorld.h"

namespace cf {

namespace {

// What a Bullet collision object stands for, in its third user index: a kind and flags. Its first
// user index is the collider's (or body's) slot, its second the slot of the body it belongs to
// (or -1), its user pointer the Physics that owns it.
enum ObjectKind : int {
    KindCollider = 1,
    KindBody = 2,
    KindMask = 3,
    Trigger = 4,  // a collider that is a trigger
    Balls = 8,    // a sphere, or a compound of spheres only
};

// A trigger that jumps further than this in one step (250 units/s at 0.02 s; shots fly at 15
// to 60) was placed, not flown: it is not swept along the jump.
constexpr float maximumSweep = 5.0f;

// Hits along one sweep held without growing: a shot through the thick of a crowd.
constexpr size_t sweepHits = 64;

// Colliders a body's lists hold without growing: a boss and its ring of cells.
constexpr size_t bodyCells = 16;

btVector3 ToBullet(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
btQuaternion ToBullet(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btTransform Pose(glm::vec3 position, glm::quat rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}

struct Placement {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
};

// The collider's pose from its object's local values up to (not including) `top`: in the world
// when top is none. Walking the chain costs a few dozen operations per level, where the world
// matrix of a moved transform costs hundreds to rebuild.
Placement Compose(const Collider& collider, const Transform* top) {
    glm::vec3 position = collider.center;
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1.0f};
    for (const Transform* t = &collider.transform(); t && t != top; t = t->parent()) {
        position = t->localPosition() + t->localRotation() * (t->localScale() * position);
        rotation = t->localRotation() * rotation;
        scale *= t->localScale();
    }
    return {position, rotation, scale};
}

// What the ancestors' change counts add up to: while it stands, nothing above moved.
uint32_t Above(const Transform& t) {
    uint32_t sum = 0;
    for (const Transform* up = t.parent(); up; up = up->parent())
        sum += up->changeCount();
    return sum;
}

// The world position of a local point as Transform builds its matrix (glm's product, term by
// term in the same order), so the two agree to the last bit.
glm::vec3 WorldPoint(const glm::mat4& parent, glm::vec3 local) {
    return glm::vec3(parent[0] * local.x + parent[1] * local.y + parent[2] * local.z +
                     parent[3] * 1.0f);
}

Placement WorldPlacement(const Collider& collider) {
    return Compose(collider, nullptr);
}

// The collider's pose in its body's frame: the body object's position and rotation taken out,
// every scale on the way kept. Only values below the body, so a body that moved costs nothing.
Placement BodyPlacement(const Collider& collider, const Transform& body, glm::vec3 bodyScale) {
    const Placement local = Compose(collider, &body);
    return {local.position * bodyScale, local.rotation, local.scale * bodyScale};
}

// Layers first, then: colliders of one body never meet.
struct OwnerFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
            !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        const int ownerA =
            static_cast<const btCollisionObject*>(a->m_clientObject)->getUserIndex2();
        const int ownerB =
            static_cast<const btCollisionObject*>(b->m_clientObject)->getUserIndex2();
        return ownerA < 0 || ownerA != ownerB;
    }
};

struct RawHit {
    const btCollisionObject* object;
    int child;  // compound child index, or -1
    float fraction;
    btVector3 normal;
};

// A stable sort by separation. A begun touch has a few points (a manifold holds four at most),
// which an insertion sort orders in place, where std::stable_sort takes a buffer from the heap
// for every touch.
template <class It>
void DeepestFirst(It begin, It end) {
    for (It next = begin; next != end; ++next) {
        ContactPoint point = *next;
        It hole = next;
        for (; hole != begin && point.separation < (hole - 1)->separation; --hole)
            *hole = *(hole - 1);
        *hole = point;
    }
}

int ChildOf(const btCollisionWorld::LocalShapeInfo* info) {
    return info ? info->m_triangleIndex : -1;
}

// Every object along a sweep, not only the first.
struct SweepCollector final : btCollisionWorld::ConvexResultCallback {
    const btCollisionObject* self = nullptr;
    int owner = -1;
    std::vector<RawHit> hits;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ConvexResultCallback::needsCollision(proxy)) return false;
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return other != self && (owner < 0 || other->getUserIndex2() != owner);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override {
        hits.push_back({result.m_hitCollisionObject, ChildOf(result.m_localShapeInfo),
                        result.m_hitFraction, result.m_hitNormalLocal});
        return m_closestHitFraction;  // stays 1, so nothing along the way is culled
    }
};

struct RayCollector final : btCollisionWorld::RayResultCallback {
    std::vector<RawHit> hits;

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        btVector3 normal = result.m_hitNormalLocal;
        if (!normalInWorldSpace)
            normal = result.m_collisionObject->getWorldTransform().getBasis() * normal;
        hits.push_back({result.m_collisionObject, ChildOf(result.m_localShapeInfo),
                        result.m_hitFraction, normal});
        return m_closestHitFraction;
    }
};

struct ContactCollector final : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    std::vector<RawHit> hits;

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int,
                             int firstIndex, const btCollisionObjectWrapper* second, int,
                             int secondIndex) override {
        if (point.getDistance() >= 0) return 0;
        if (first->getCollisionObject() == probe)
            hits.push_back({second->getCollisionObject(), secondIndex, 0, {}});
        else
            hits.push_back({first->getCollisionObject(), firstIndex, 0, {}});
        return 0;
    }
};

// Every overlap of one object with the world of still triggers, from both sides.
struct StillCollector final : btCollisionWorld::ContactResultCallback {
    struct Hit {
        int child;  // the object's compound child, or -1
        const btCollisionObject* still;
    };
    const btCollisionObject* object = nullptr;
    std::vector<Hit> hits;

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int,
                             int firstIndex, const btCollisionObjectWrapper* second, int,
                             int secondIndex) override {
        if (point.getDistance() >= 0) return 0;
        if (first->getCollisionObject() == object)
            hits.push_back({firstIndex, second->getCollisionObject()});
        else
            hits.push_back({secondIndex, first->getCollisionObject()});
        return 0;
    }
};

// The resting triggers whose bounds overlap an object's and whose layers meet its own.
struct StillNear final : btBroadphaseAabbCallback {
    uint32_t group = 0;
    uint32_t mask = 0;
    std::vector<const btCollisionObject*> objects;

    bool process(const btBroadphaseProxy* proxy) override {
        if ((static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask) &&
            (group & static_cast<uint32_t>(proxy->m_collisionFilterMask)))
            objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// The resting triggers near each object tested against them, kept for every test of every step.
std::vector<const btCollisionObject*>& spareNear() {
    static std::vector<const btCollisionObject*> objects;
    return objects;
}

// Calls a handler on every enabled component of an object. Indexed: handlers may add components.
template <class F>
void CallComponents(GameObject& object, F&& call) {
    const auto& components = object.components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component& component = *components[i];
        if (component.isActiveAndEnabled()) call(component);
    }
}

// A new pair of two bodies of many cells makes a manifold for every pair of their cells at once,
// and drops most of them again within the step: the list of manifolds has room from the start
// for as many as Bullet keeps in its pool, so that moment allocates nothing.
struct RoomyDispatcher final : btCollisionDispatcher {
    RoomyDispatcher(btCollisionConfiguration* configuration, int room)
        : btCollisionDispatcher(configuration) {
        m_manifoldsPtr.reserve(room);
    }
};

// Bullet's pair cache grows its hash table only as pairs arrive, a doubling at a time. Pairs of
// stand-ins, added and taken out again (the last first, so that no real pair moves), leave it
// room for that many.
void MakeRoomForPairs(btOverlappingPairCache& cache, btDispatcher& dispatcher, int pairs) {
    if (cache.getOverlappingPairArray().capacity() >= pairs) return;
    // Of no owner, so every filter lets its pairs through.
    btCollisionObject standIn;
    std::vector<btBroadphaseProxy> proxies(static_cast<size_t>(pairs) + 1);
    for (size_t i = 0; i < proxies.size(); ++i) {
        proxies[i].m_clientObject = &standIn;
        proxies[i].m_collisionFilterGroup = -1;
        proxies[i].m_collisionFilterMask = -1;
        // Far above the ids the broadphase hands out, one by one from 1.
        proxies[i].m_uniqueId = INT_MAX - static_cast<int>(i);
    }
    for (int i = 0; i < pairs; ++i)
        cache.addOverlappingPair(&proxies[i], &proxies[i + 1]);
    for (int i = pairs; i-- > 0;)
        cache.removeOverlappingPair(&proxies[i], &proxies[i + 1], &dispatcher);
}

// Bullet's own pool size, btDefaultCollisionConstructionInfo's.
constexpr int manifoldRoom = 4096;
// The still world tests one object at a time: a body of many cells makes one manifold for each.
constexpr int stillManifoldRoom = 256;

// The layer whose bodies never meet each other in Bullet, being pushed apart on the grid: the
// crowd the broadphase keeps in a tree of its own.
int CrowdGroup() {
    for (int layer = 0; layer < Layers::Count; ++layer)
        if ((Layers::SeparationMask(layer) & Layers::Bit(layer)) && !Layers::Collide(layer, layer))
            return static_cast<int>(Layers::Bit(layer));
    return 0;
}

}  // namespace

struct Physics::Bullet {
    btDefaultCollisionConfiguration configuration;
    RoomyDispatcher dispatcher{&configuration, manifoldRoom};
    CrowdBroadphase broadphase{CrowdGroup()};
    BusySolver solver;
    OwnerFilter filter;
    std::unique_ptr<SteppedWorld> world;
    // Triggers on no body that lie still rest here, outside the step's broadphase: its
    // tree-against-tree pass would otherwise walk every crowd bound over every core on the
    // ground, only for the filter to turn each pair away. Only what can meet them is tested
    // against them, once a step (TestStillTriggers). Its own dispatcher, so the short-lived
    // manifolds of those tests never reorder the step's.
    RoomyDispatcher stillDispatcher{&configuration, stillManifoldRoom};
    btDbvtBroadphase stillBroadphase;
    std::unique_ptr<btCollisionWorld> stillWorld;
};

Physics::Physics(Scene& scene) : SceneSystem(scene) {
    // Installed at start-up already; the call keeps its file in every program that has physics.
    BulletMemory::Install();
    bullet = std::make_unique<Bullet>();
    bullet->world =
        std::make_unique<SteppedWorld>(&bullet->dispatcher, &bullet->broadphase, &bullet->solver,
                                       &bullet->configuration, [this] { AfterNarrowphase(); });
    // Everything lives on the ground plane: bodies cannot move vertically, so gravity would only
    // cost work.
    bullet->world->setGravity(btVector3(0, 0, 0));
    bullet->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&bullet->filter);
    bullet->dispatcher.setNearCallback(&Physics::NearCallback);
    // Everything moves every step: one tree-against-tree pass finds the new pairs for ~20% fewer
    // instructions than a query per moved proxy.
    bullet->broadphase.m_deferedcollide = true;
    leavingMembers.reserve(bodyCells);
    stayingMembers.reserve(bodyCells);
    bullet->stillWorld = std::make_unique<btCollisionWorld>(
        &bullet->stillDispatcher, &bullet->stillBroadphase, &bullet->configuration);
    // Nothing in it moves or pairs: it is only asked.
    bullet->stillBroadphase.m_deferedcollide = true;
    // Only what is awake has its bounds refreshed: colliders outside a compound sleep or rest
    // while they keep still (Rest).
    bullet->world->setForceUpdateAllAabbs(false);
    // No body sweeps ahead, so a moving body's bounds need not also hold where it will be after
    // the step: contacts are found where bodies are, and a pair is made when their bounds meet.
    // Each body's bounds are then worked out once a step instead of twice.
    bullet->world->getDispatchInfo().m_useContinuous = false;
}

Physics::~Physics() = default;

// ---- the step ------------------------------------------------------------------------------

void Physics::FixedStep() {
    const float dt = scene.time.fixedDeltaTime;
    SyncBodies(dt);
    SyncColliders();
    bullet->world->stepSimulation(dt, 0);  // 0 sub-steps: exactly one step of dt
    boundsStale = true;
    Separate();
    WriteBack();
    Dispatch();
}

void Physics::ForgetLeavers() {
    if (leftColliders.empty()) return;
    contacts.Forget(leftFlags);
    for (int slot : leftColliders) {
        leftFlags[slot] = 0;
        freeColliders.push_back(slot);
    }
    leftColliders.clear();
}

void Physics::SyncBodies(float dt) {
    for (int slot = 0; slot < static_cast<int>(bodies.size()); ++slot) {
        PrefetchBody(slot);
        BodySlot& b = bodies[slot];
        if (!b.rigidbody) continue;
        Rigidbody& rigidbody = *b.rigidbody;
        if (!rigidbody.isActiveAndEnabled()) {
            // Destroyed since the last step; its OnDisable waits for the end of the frame.
            Remove(rigidbody);
            continue;
        }
        if (rigidbody.isKinematic != b.isKinematic) {
            ReAddBody(slot);  // Bullet sorts bodies into moving and fixed as they are added
        } else if (rigidbody.EffectiveMass() != b.mass) {
            b.mass = rigidbody.EffectiveMass();
            ConfigureBody(slot);
        }
        btRigidBody& body = *rigidbody.body;
        const Transform& t = rigidbody.transform();
        const uint32_t above = Above(t);
        if (t.changeCount() != b.changes || t.parent() != b.parent || above != b.above)
            SyncPose(slot, above);
        if (rigidbody.drag > 0 && !b.isKinematic)
            body.setLinearVelocity(body.getLinearVelocity() *
                                   std::max(0.0f, 1.0f - rigidbody.drag * dt));
    }
}

// The transform moved since the last step, in most steps only by turning, as steering does: its
// world position is then the one it had, and its world rotation is worked out as the transform
// itself would, without building its matrix.
void Physics::SyncPose(int slot, uint32_t above) {
    BodySlot& b = bodies[slot];
    btRigidBody& body = *b.rigid;
    const Transform& t = *b.transform;
    const bool turnedOnly =
        t.parent() == b.parent && above == b.above && t.localPosition() == b.local;
    glm::vec3 position = b.position;
    glm::quat rotation;
    if (!turnedOnly) {
        position = t.position();
        rotation = t.rotation();
    } else if (const Transform* parent = t.parent()) {
        rotation = glm::normalize(parent->rotation() * t.localRotation());
    } else {
        rotation = t.localRotation();
    }
    if (position != b.position || rotation != b.rotation) {
        b.position = position;
        b.rotation = rotation;
        b.simulated = position;
        const btTransform pose = Pose(position, rotation);
        // A dynamic body is teleported, keeping its velocity. Its interpolated pose is left: the
        // step's integration writes it afresh before anything reads it (bounds take the pose
        // alone, as nothing sweeps), and it lies on a line of the body that a crowd's turning
        // walkers would otherwise fetch in this walk only. A kinematic one keeps its previous
        // pose as well, from which Bullet derives the velocity it pushes with.
        body.setWorldTransform(pose);
    }
    // Nothing above changed, and its own scale was not set since (its changes that were no
    // moves): the scale is the one it had.
    if (!turnedOnly || t.changeCount() - t.moveCount() != b.resizes) {
        const glm::vec3 scale = t.lossyScale();
        if (scale != b.scale) ++b.rescaled;
        b.scale = scale;
    }
    Remember(b, t, above);
}

void Physics::Remember(BodySlot& b, const Transform& t, uint32_t above) {
    b.parent = t.parent();
    b.changes = t.changeCount();
    b.resizes = t.changeCount() - t.moveCount();
    b.above = above;
    b.local = t.localPosition();
}

void Physics::SyncColliders() {
    sweeps.clear();
    // Colliders and their objects lie all over the heap; asking for a few ahead lets the
    // memory system fetch them while this one is worked on.
    constexpr int ahead = 4;
    const int count = static_cast<int>(colliders.size());
    for (int slot = 0; slot < count; ++slot) {
        if (slot + ahead < count && colliders[slot + ahead].collider) {
            const ColliderSlot& next = colliders[slot + ahead];
            __builtin_prefetch(next.collider);
            // An object's layer and its transform's parent, counts and scale share its first
            // line.
            __builtin_prefetch(next.object);
            for (const void* above : next.above) {
                if (!above) break;
                __builtin_prefetch(above);
            }
        }
        if (colliders[slot].collider) SyncCollider(slot);
    }
    // The mark first: it lies on a body's second line, and the first is not fetched for the many
    // bodies whose cells all kept within their bounds.
    for (BodySlot& b : bodies) {
        if (!b.compoundChanged || !b.rigidbody) continue;
        RecomputeBounds(b);
        b.compoundChanged = false;
    }
}

// A body of balls gets bounds that hold every ball at the largest size it has had, so a breathing
// cell's next breath needs none: each ball takes that size for the count and goes back.
void Physics::RecomputeBounds(BodySlot& b) {
    btCompoundShape& compound = *b.compound;
    if (b.nonSpheres > 0) {
        compound.recalculateLocalAabb();
        for (int child : b.children)
            colliders[child].bounded = colliders[child].size.x;
        return;
    }
    auto radius = [&](const ColliderSlot& c, float value) {
        if (c.bounded > c.size.x) static_cast<btSphereShape&>(*c.shape).setUnscaledRadius(value);
    };
    for (int child : b.children) {
        ColliderSlot& c = colliders[child];
        c.bounded = std::max(c.bounded, c.size.x);
        radius(c, c.bounded);
    }
    compound.recalculateLocalAabb();
    for (int child : b.children)
        radius(colliders[child], colliders[child].size.x);
}

void Physics::SyncCollider(int slot) {
    ColliderSlot& s = colliders[slot];
    Collider& collider = *s.collider;
    if (!collider.isActiveAndEnabled()) {
        Remove(collider);  // destroyed since the last step
        return;
    }
    if (s.object->layer != s.layer || collider.isTrigger != s.isTrigger) {
        Reattach(slot);
        return;
    }
    if (s.still && StillWhereItRests(slot)) return;
    const bool inCompound = s.childIndex >= 0;
    glm::vec3 keptScale;
    const Placement placement =
        !inCompound ? WorldPlacement(collider)
        : KeptPose(s, keptScale)
            ? Placement{s.position, s.rotation, keptScale}
            : BodyPlacement(collider, *bodies[s.body].transform, bodies[s.body].scale);
    const glm::vec4 size = collider.WorldSize(placement.scale);
    if (size != s.size) {
        if (!collider.Resize(*s.shape, size)) {
            Reattach(slot);
            return;
        }
        s.size = size;
        s.thickness = collider.Thickness(size);
        // A breathing cell grows back to a size its body's bounds already hold: bounds a breath
        // too large cost the broadphase nothing, recomputing them for every cell of a crowd in
        // every step costs a good share of it (RecomputeBounds).
        if (inCompound && (bodies[s.body].nonSpheres > 0 || size.x > s.bounded))
            bodies[s.body].compoundChanged = true;
        if (!inCompound) Wake(slot);
    }
    if (placement.position == s.position && placement.rotation == s.rotation) {
        if (!inCompound && !s.fresh) Rest(slot, placement.scale);
        s.fresh = false;
        return;
    }
    if (inCompound) {
        // Bounds once per body after all its children moved: recomputing them per child is
        // quadratic in the number of cells.
        bodies[s.body].compound->updateChildTransform(
            s.childIndex, Pose(placement.position, placement.rotation), false);
        bodies[s.body].compoundChanged = true;
    } else {
        const float moved = glm::length(placement.position - s.position);
        if (s.isTrigger && moved > s.thickness && moved <= maximumSweep)
            sweeps.push_back({slot, s.position, s.rotation});
        Wake(slot);
        s.standalone->setWorldTransform(Pose(placement.position, placement.rotation));
    }
    s.position = placement.position;
    s.rotation = placement.rotation;
}

// A crowd's cells breathe, changing only their own scale, in every step: their pose in the body
// is the one kept, and only the scales on the way are multiplied, as Compose multiplies them.
// Otherwise the counts are taken for the pose about to be worked out.
bool Physics::KeptPose(ColliderSlot& s, glm::vec3& scale) const {
    const Collider& collider = *s.collider;
    const BodySlot& b = bodies[s.body];
    const Transform& top = *b.transform;
    const Transform& own = s.object->transform();
    uint32_t chain = b.rescaled;
    for (const Transform* t = own.parent(); t && t != &top; t = t->parent())
        chain += t->changeCount();
    const bool centred = collider.center == glm::vec3(0.0f);
    if (s.known && centred && own.moveCount() == s.moves && chain == s.chain) {
        scale = glm::vec3(1.0f);
        for (const Transform* t = &own; t && t != &top; t = t->parent())
            scale *= t->localScale();
        scale *= b.scale;
        return true;
    }
    s.known = centred;
    s.moves = own.moveCount();
    s.chain = chain;
    const Transform* up = own.parent();
    for (const void*& hint : s.above) {
        hint = up;
        up = up && up != &top ? up->parent() : nullptr;
    }
    return false;
}

void Physics::AfterNarrowphase() {
    // Also the colliders that left during the sync (destroyed since the last step): no slot of
    // the tracker's lists then names an empty slot.
    ForgetLeavers();
    contacts.BeginStep();
    CollectManifolds();
    TestBallPairs();
    TestStillTriggers();
    RunSweeps();
    contacts.EndStep();
    CollectBegins();
}

void Physics::CollectManifolds() {
    btDispatcher& dispatcher = bullet->dispatcher;
    auto flush = [&](int a, int b, float deepest, int manifold) {
        if (a < 0 || b < 0 || a == b) return;
        const ColliderSlot& sa = colliders[a];
        const ColliderSlot& sb = colliders[b];
        // A body's filter is the union of its cells' layers; each cell keeps its own.
        if (!Layers::Collide(sa.layer, sb.layer)) return;
        if (sa.isTrigger || sb.isTrigger) {
            if (deepest < 0) contacts.AddOverlap(a, b);
            return;
        }
        auto dynamic = [&](const ColliderSlot& s) {
            return s.childIndex >= 0 && !bodies[s.body].isKinematic;
        };
        if (dynamic(sa) || dynamic(sb)) contacts.AddTouch(a, b, deepest, manifold);
    };
    const int count = dispatcher.getNumManifolds();
    for (int m = 0; m < count; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const int points = manifold->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* first = manifold->getBody0();
        const btCollisionObject* second = manifold->getBody1();
        int a = -1, b = -1;
        float deepest = 0;
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            const int pa = SlotOf(first, point.m_index0);
            const int pb = SlotOf(second, point.m_index1);
            if (p == 0 || pa != a || pb != b) {
                if (p > 0) flush(a, b, deepest, m);
                a = pa;
                b = pb;
                deepest = point.getDistance();
            } else {
                deepest = std::min(deepest, point.getDistance());
            }
        }
        flush(a, b, deepest, m);
    }
}

void Physics::RunSweeps() {
    // One list of hits for every sweep of every step: it keeps its storage. Steps never overlap,
    // whichever scene they belong to.
    static std::vector<RawHit> spareHits;
    if (spareHits.capacity() == 0) spareHits.reserve(sweepHits);
    SweepCollector collector;
    collector.hits.swap(spareHits);
    for (const Sweep& sweep : sweeps) {
        const ColliderSlot& s = colliders[sweep.slot];
        collector.hits.clear();
        collector.m_closestHitFraction = 1;
        collector.self = s.standalone.get();
        collector.owner = s.body;
        collector.m_collisionFilterGroup = static_cast<int>(Layers::Bit(s.layer));
        collector.m_collisionFilterMask = static_cast<int>(Layers::Mask(s.layer));
        for (btCollisionWorld* world :
             {static_cast<btCollisionWorld*>(bullet->world.get()), bullet->stillWorld.get()})
            world->convexSweepTest(static_cast<const btConvexShape*>(s.shape.get()),
                                   Pose(sweep.from, sweep.fromRotation),
                                   Pose(s.position, s.rotation), collector);
        for (const RawHit& hit : collector.hits) {
            const int other = SlotOf(hit.object, hit.child);
            if (other < 0 || other == sweep.slot) continue;
            if (!Layers::Collide(s.layer, colliders[other].layer)) continue;
            contacts.AddOverlap(sweep.slot, other);
        }
    }
    collector.hits.swap(spareHits);
}

void Physics::CollectBegins() {
    pendingCollisions.clear();
    beginPoints.clear();
    btDispatcher& dispatcher = bullet->dispatcher;
    const auto& touches = contacts.touches();
    for (const ContactTracker::Begin& begin : contacts.begun()) {
        const int first = static_cast<int>(beginPoints.size());
        for (int t = begin.first; t < begin.first + begin.count; ++t) {
            const btPersistentManifold* manifold =
                dispatcher.getManifoldByIndexInternal(touches[t].source);
            for (int p = 0; p < manifold->getNumContacts(); ++p) {
                const btManifoldPoint& point = manifold->getContactPoint(p);
                const int pa = SlotOf(manifold->getBody0(), point.m_index0);
                const int pb = SlotOf(manifold->getBody1(), point.m_index1);
                // Bullet's normal points from the second object towards the first.
                float towardsA;
                if (pa == begin.a && pb == begin.b)
                    towardsA = 1;
                else if (pa == begin.b && pb == begin.a)
                    towardsA = -1;
                else
                    continue;
                ContactPoint contact;
                contact.point = 0.5f * (ToGlm(point.getPositionWorldOnA()) +
                                        ToGlm(point.getPositionWorldOnB()));
                contact.normal = towardsA * ToGlm(point.m_normalWorldOnB);
                contact.separation = point.getDistance();
                contact.thisCollider = colliders[begin.a].collider;
                contact.otherCollider = colliders[begin.b].collider;
                beginPoints.push_back(contact);
            }
        }
        const int count = static_cast<int>(beginPoints.size()) - first;
        DeepestFirst(beginPoints.begin() + first, beginPoints.end());
        pendingCollisions.push_back({begin.a, begin.b, first, count});
    }
}

// Bodies and what they point to lie all over the heap, and the loops over them do little with
// each: they ask for the body component two steps ahead of the one they work on, and for its
// Bullet body and its transform one step ahead.
[[gnu::always_inline]] inline void Physics::PrefetchBody(int slot) const {
    constexpr int ahead = 4;
    const int count = static_cast<int>(bodies.size());
    if (slot + 2 * ahead < count) __builtin_prefetch(bodies[slot + 2 * ahead].rigidbody);
    if (slot + ahead >= count) return;
    const BodySlot& next = bodies[slot + ahead];
    if (!next.rigidbody) return;
    __builtin_prefetch(&next.rigid->getWorldTransform().getOrigin());
    __builtin_prefetch(next.transform);
    __builtin_prefetch(reinterpret_cast<const char*>(next.transform) + 64);
}

void Physics::Separate() {
    separation.Clear();
    separatedBodies.clear();
    // A big crowd's bodies, their cell lists and their cells' slots lie all over memory: each is
    // asked for a few bodies ahead, the cells' slots once the list that names them has come.
    const int count = static_cast<int>(bodies.size());
    auto prefetchCells = [&](int slot) {
        constexpr int ahead = 4;
        if (slot + 2 * ahead < count) __builtin_prefetch(bodies[slot + 2 * ahead].children.data());
        if (slot + ahead >= count) return;
        for (int child : bodies[slot + ahead].children) {
            const char* cell = reinterpret_cast<const char*>(&colliders[child]);
            __builtin_prefetch(cell);
            __builtin_prefetch(cell + 64);
        }
    };
    for (int slot = 0; slot < count; ++slot) {
        PrefetchBody(slot);
        prefetchCells(slot);
        const BodySlot& b = bodies[slot];
        if (!b.rigidbody) continue;
        bool added = false;
        for (int child : b.children) {
            const ColliderSlot& c = colliders[child];
            const uint32_t mask = Layers::SeparationMask(c.layer);
            if (!mask) continue;
            // A body of balls only, as enemies are, needs no look at each shape.
            if (b.nonSpheres > 0 && c.shape->getShapeType() != SPHERE_SHAPE_PROXYTYPE) continue;
            if (!added) {
                const btVector3& at = b.rigid->getWorldTransform().getOrigin();
                separation.AddBody({at.x(), at.z()}, b.isKinematic ? 0 : 1 / b.mass,
                                   {at.x() - b.simulated.x, at.z() - b.simulated.z});
                separatedBodies.push_back(slot);
                added = true;
            }
            const glm::vec3 offset = b.rotation * c.position;
            separation.AddBall({offset.x, offset.z}, c.size.x, Layers::Bit(c.layer), mask);
        }
    }
    AddObstacles();
    separation.Solve();
    // The passes went through more memory than the caches hold: the bodies to write are asked
    // for ahead again.
    const int separated = separation.bodyCount();
    auto prefetchPose = [&](int i) {
        constexpr int ahead = 4;
        if (i + ahead >= separated) return;
        const BodySlot& next = bodies[separatedBodies[i + ahead]];
        __builtin_prefetch(&next.rigidbody->crowdHold);
        if (!separation.moved(i + ahead)) return;
        const char* pose = reinterpret_cast<const char*>(next.rigid);
        __builtin_prefetch(pose);
        __builtin_prefetch(pose + 64);
        __builtin_prefetch(pose + 128);
    };
    for (int i = 0; i < separated; ++i) {
        prefetchPose(i);
        const BodySlot& b = bodies[separatedBodies[i]];
        Rigidbody& rigidbody = *b.rigidbody;
        rigidbody.crowdHold = separation.held(i);
        if (!separation.moved(i)) continue;
        btRigidBody& body = *b.rigid;
        btTransform pose = body.getWorldTransform();
        const glm::vec2 at = separation.position(i);
        pose.setOrigin(btVector3(at.x, pose.getOrigin().y(), at.y));
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
    }
}

// Scenery a separated ball bumps into: solid colliders on no body, seen from above.
void Physics::AddObstacles() {
    uint32_t stopped = 0;
    for (int layer = 0; layer < Layers::Count; ++layer)
        if (Layers::SeparationMask(layer)) stopped |= Layers::Mask(layer);
    for (const ColliderSlot& s : colliders) {
        if (!s.collider || s.body >= 0 || s.isTrigger || !(Layers::Bit(s.layer) & stopped))
            continue;
        const glm::vec2 centre{s.position.x, s.position.z};
        const glm::vec3 across = s.rotation * glm::vec3(1, 0, 0);
        glm::vec2 u{across.x, across.z};
        u = glm::dot(u, u) > 1e-8f ? glm::normalize(u) : glm::vec2(1, 0);
        const uint32_t stops = Layers::Mask(s.layer);
        switch (s.shape->getShapeType()) {
            case SPHERE_SHAPE_PROXYTYPE:
                separation.AddObstacle(centre, u, glm::vec2(0), s.size.x, stops);
                break;
            case BOX_SHAPE_PROXYTYPE:
                separation.AddObstacle(centre, u, {s.size.x, s.size.z}, 0, stops);
                break;
            case CAPSULE_SHAPE_PROXYTYPE: {
                // The line between the cap centres, as it lies on the ground.
                glm::vec3 axis{0.0f};
                axis[static_cast<int>(s.size.w)] = 0.5f * s.size.y;
                const glm::vec3 half = s.rotation * axis;
                const glm::vec2 flat{half.x, half.z};
                const float length = glm::length(flat);
                separation.AddObstacle(centre, length > 1e-6f ? flat / length : glm::vec2(1, 0),
                                       {length, 0}, s.size.x, stops);
                break;
            }
            default:
                break;
        }
    }
}

void Physics::WriteBack() {
    // A crowd's bodies share a parent, the location: its inverse is worked out once, not once per
    // body, and forgotten when a body written on the way is that parent or above it.
    const Transform* inverted = nullptr;
    glm::mat4 fromParent{1.0f}, toParent{1.0f};
    for (int slot = 0; slot < static_cast<int>(bodies.size()); ++slot) {
        PrefetchBody(slot);
        BodySlot& b = bodies[slot];
        if (!b.rigidbody || b.isKinematic) continue;
        const glm::vec3 position = ToGlm(b.rigid->getWorldTransform().getOrigin());
        if (position == b.simulated) continue;
        Transform& t = *b.transform;
        if (const Transform* parent = t.parent()) {
            if (parent != inverted) {
                fromParent = parent->localToWorldMatrix();
                toParent = glm::inverse(fromParent);
                inverted = parent;
            }
            const glm::vec3 local = glm::vec3(toParent * glm::vec4(position, 1.0f));
            t.SetLocalPosition(local);
            // As the transform reads it back, so rounding under a parent is no false teleport;
            // worked out here, since building the transform's matrix for it costs ten times as
            // much.
            b.position = WorldPoint(fromParent, local);
        } else {
            t.SetPosition(position);
            b.position = position;
        }
        if (inverted && inverted->IsChildOf(t)) inverted = nullptr;
        b.simulated = position;
        // Its ancestors are as the sync found them, unless one of them was a body written on
        // the way: their counts then went up, and the next sync works the pose out again.
        b.changes = t.changeCount();
        b.local = t.localPosition();
    }
}

// ---- events --------------------------------------------------------------------------------

void Physics::Dispatch() {
    // In the order of the colliders' ids, which follows creation however slots were reused.
    // Handlers may switch colliders on and off; that only queues work for the next step, so the
    // tracker's lists stay as they are while they are walked.
    auto order = [&](int a, int b) {
        const uint32_t x = colliders[a].collider->id(), y = colliders[b].collider->id();
        return x < y ? std::pair(x, y) : std::pair(y, x);
    };
    auto sorted = [&](const std::vector<ContactTracker::Pair>& pairs,
                      std::vector<ContactTracker::Pair>& result) -> const auto& {
        // As much room as the tracker's list: a copy sized to each new peak would grow again at
        // a later, slightly busier step that the tracker already has room for.
        if (result.capacity() < pairs.capacity()) result.reserve(pairs.capacity());
        result.assign(pairs.begin(), pairs.end());
        std::sort(result.begin(), result.end(),
                  [&](auto p, auto q) { return order(p.a, p.b) < order(q.a, q.b); });
        return result;
    };
    const std::vector<ContactTracker::Pair>& exited = sorted(contacts.exited(), exitedInOrder);
    const std::vector<ContactTracker::Pair>& entered = sorted(contacts.entered(), enteredInOrder);
    std::sort(pendingCollisions.begin(), pendingCollisions.end(),
              [&](auto p, auto q) { return order(p.a, p.b) < order(q.a, q.b); });

    auto triggerFirst = [&](ContactTracker::Pair pair) {
        return colliders[pair.a].isTrigger || !colliders[pair.b].isTrigger
                   ? pair
                   : ContactTracker::Pair{pair.b, pair.a};
    };
    for (ContactTracker::Pair pair : exited) {
        pair = triggerFirst(pair);
        DeliverTrigger(pair.a, pair.b, false);
        DeliverTrigger(pair.b, pair.a, false);
    }
    for (ContactTracker::Pair pair : entered) {
        pair = triggerFirst(pair);
        DeliverTrigger(pair.a, pair.b, true);
        DeliverTrigger(pair.b, pair.a, true);
    }
    for (const PendingCollision& pending : pendingCollisions) {
        DeliverCollision(pending, false);
        DeliverCollision(pending, true);
    }
}

bool Physics::Live(int slot) const {
    const Collider* collider = colliders[slot].collider;
    return collider && collider->isActiveAndEnabled();
}

void Physics::DeliverTrigger(int self, int other, bool enter) {
    if (!Live(self) || !Live(other)) return;
    Collider& argument = *colliders[other].collider;
    auto call = [&](Component& component) {
        if (enter)
            component.OnTriggerEnter(argument);
        else
            component.OnTriggerExit(argument);
    };
    Collider& receiver = *colliders[self].collider;
    GameObject& object = receiver.gameObject();
    CallComponents(object, call);
    Rigidbody* body = receiver.body;
    if (!body || &body->gameObject() == &object || !Live(self) || !Live(other)) return;
    CallComponents(body->gameObject(), call);
}

void Physics::DeliverCollision(const PendingCollision& pending, bool seenByB) {
    const int self = seenByB ? pending.b : pending.a;
    const int other = seenByB ? pending.a : pending.b;
    if (!Live(self) || !Live(other)) return;
    Collider& otherCollider = *colliders[other].collider;
    // One collision record for every delivery: its list of points keeps its storage, where a
    // fresh one per touch would cost allocations on every step of a crowded fight.
    Collision& collision = delivered;
    collision.collider = &otherCollider;
    collision.rigidbody = otherCollider.body;
    collision.gameObject = &otherCollider.gameObject();
    const auto first = beginPoints.begin() + pending.first;
    collision.contacts.assign(first, first + pending.count);
    if (seenByB)
        for (ContactPoint& contact : collision.contacts) {
            contact.normal = -contact.normal;
            std::swap(contact.thisCollider, contact.otherCollider);
        }
    auto call = [&](Component& component) { component.OnCollisionEnter(collision); };
    Collider& receiver = *colliders[self].collider;
    GameObject& object = receiver.gameObject();
    CallComponents(object, call);
    Rigidbody* body = receiver.body;
    if (!body || &body->gameObject() == &object || !Live(self) || !Live(other)) return;
    CallComponents(body->gameObject(), call);
}

void Physics::Reserve(size_t colliders, size_t objects) {
    const int most = static_cast<int>(std::min<size_t>(objects, INT_MAX / 2));
    bullet->solver.Reserve(most);
    MakeRoomForPairs(*bullet->broadphase.getOverlappingPairCache(), bullet->dispatcher, most);
    contacts.Reserve(colliders);
    separation.Reserve(colliders);
    ballPairs.reserve(colliders);
    pendingCollisions.reserve(colliders);
    beginPoints.reserve(colliders);
    // A manifold holds up to four points, and a collision delivers one manifold's.
    delivered.contacts.reserve(4);
    exitedInOrder.reserve(colliders);
    enteredInOrder.reserve(colliders);
}

void Physics::ReserveBullet(size_t standalone, size_t bodies, size_t cellsPerBody) {
    // A block of Bullet's holds an object's size and room to align it.
    constexpr size_t aligning = 16 + sizeof(void*);
    BulletMemory::Reserve(sizeof(btCollisionObject) + aligning, standalone);
    // Every object's proxy in a broadphase, a leaf and a branch of its tree, and each body cell's
    // sphere: blocks of about one size, which then share one list. Room that nothing has used
    // yet is not resident, so each size is given room for them all.
    const size_t entries = 3 * (standalone + bodies) + bodies * cellsPerBody;
    for (const size_t size : {sizeof(btDbvtProxy), sizeof(btDbvtNode), sizeof(btSphereShape)})
        BulletMemory::Reserve(size + aligning, entries);
    // A pair with a body keeps an algorithm for each of its cells.
    BulletMemory::Reserve(cellsPerBody * sizeof(btCollisionAlgorithm*) + aligning, standalone);
    spareNear().reserve(standalone);
}

// ---- membership ----------------------------------------------------------------------------

void Physics::Add(Collider& collider) {
    if (collider.slot >= 0) return;
    int slot;
    if (!freeColliders.empty()) {
        slot = freeColliders.back();
        freeColliders.pop_back();
    } else {
        slot = static_cast<int>(colliders.size());
        colliders.emplace_back();
        leftFlags.push_back(0);
        // Every slot may be free, or leaving, at once, and every collider swept in one step.
        freeColliders.reserve(colliders.capacity());
        leftColliders.reserve(colliders.capacity());
        sweeps.reserve(colliders.capacity());
    }
    colliders[slot] = ColliderSlot{};
    colliders[slot].collider = &collider;
    colliders[slot].object = &collider.gameObject();
    collider.slot = slot;
    if (collider.serial == 0) collider.serial = nextSerial++;
    ++colliderTotal;
    Place(slot);
}

void Physics::Remove(Collider& collider) {
    const int slot = collider.slot;
    if (slot < 0) return;
    Unplace(slot);
    colliders[slot].collider = nullptr;
    collider.slot = -1;
    leftColliders.push_back(slot);
    leftFlags[slot] = 1;
    --colliderTotal;
}

void Physics::Add(Rigidbody& rigidbody) {
    if (rigidbody.slot >= 0) return;
    int slot;
    if (!freeBodies.empty()) {
        slot = freeBodies.back();
        freeBodies.pop_back();
    } else {
        slot = static_cast<int>(bodies.size());
        bodies.emplace_back();
        // Slots are reused by whichever body comes next: room from the start for an enemy's
        // cells, so a bigger one than the last in the slot does not grow its lists.
        bodies.back().children.reserve(bodyCells);
        bodies.back().members.reserve(bodyCells);
        // Every slot may be free at once.
        freeBodies.reserve(bodies.capacity());
    }
    BodySlot& b = bodies[slot];
    // The slot's lists keep their room: pooled enemies come back into freed slots all the time.
    std::vector<int> children = std::move(b.children), members = std::move(b.members);
    children.clear();
    members.clear();
    b = BodySlot{};
    b.children = std::move(children);
    b.members = std::move(members);
    b.rigidbody = &rigidbody;
    b.rigid = rigidbody.body.get();
    b.compound = rigidbody.compound.get();
    b.transform = &rigidbody.transform();
    rigidbody.slot = slot;
    ++bodyTotal;

    const Transform& t = rigidbody.transform();
    b.position = t.position();
    b.rotation = t.rotation();
    b.simulated = b.position;
    b.scale = t.lossyScale();
    Remember(b, t, Above(t));
    btRigidBody& body = *rigidbody.body;
    const btTransform pose = Pose(b.position, b.rotation);
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    body.setUserIndex(slot);
    body.setUserIndex2(slot);
    body.setUserIndex3(KindBody | Balls);
    body.setUserPointer(this);
    b.isKinematic = rigidbody.isKinematic;
    b.mass = rigidbody.EffectiveMass();
    ConfigureBody(slot);
    bullet->world->addRigidBody(&body, static_cast<int>(b.group), static_cast<int>(b.mask));
    body.forceActivationState(DISABLE_DEACTIVATION);

    // Colliders already in the world below it now belong to it.
    std::vector<Collider*>& below = hierarchyColliders;
    below.clear();
    rigidbody.gameObject().GetComponentsInChildren(below);
    for (Collider* collider : below)
        if (collider->slot >= 0 && FindBody(*collider) != colliders[collider->slot].body)
            Reattach(collider->slot);
}

void Physics::Remove(Rigidbody& rigidbody) {
    const int slot = rigidbody.slot;
    if (slot < 0) return;
    // Members on their way out leave now; the others fall to the next body up, or to none.
    // Copied, since removing a member changes the body's list; into kept lists, since an enemy
    // goes back to the pool with its body every few frames.
    std::vector<int>& members = leavingMembers;
    std::vector<int>& staying = stayingMembers;
    members.assign(bodies[slot].members.begin(), bodies[slot].members.end());
    staying.clear();
    for (int member : members) {
        Collider& collider = *colliders[member].collider;
        if (collider.enabled() && collider.gameObject().activeInHierarchy()) {
            staying.push_back(member);
            Unplace(member);
        } else {
            Remove(collider);
        }
    }
    bullet->world->removeRigidBody(rigidbody.body.get());
    bodies[slot].rigidbody = nullptr;
    rigidbody.slot = -1;
    freeBodies.push_back(slot);
    --bodyTotal;
    for (int member : staying)
        Place(member);
}

void Physics::OnHierarchyChanged(GameObject& root) {
    if (colliderTotal == 0 || !root.activeInHierarchy()) return;
    // A member list: pooled objects come and go under new parents many times a frame, and bodies
    // with them.
    std::vector<Collider*>& found = hierarchyColliders;
    found.clear();
    root.GetComponentsInChildren(found);
    for (Collider* collider : found)
        if (collider->slot >= 0 && FindBody(*collider) != colliders[collider->slot].body)
            Reattach(collider->slot);
}

int Physics::FindBody(const Collider& collider) const {
    for (const Transform* t = &collider.transform(); t; t = t->parent())
        if (const Rigidbody* rigidbody = t->gameObject().GetComponent<Rigidbody>())
            if (rigidbody->slot >= 0) return rigidbody->slot;
    return -1;
}

void Physics::Place(int slot) {
    ColliderSlot& s = colliders[slot];
    Collider& collider = *s.collider;
    s.layer = collider.layer();
    s.isTrigger = collider.isTrigger;
    s.known = false;
    s.body = FindBody(collider);
    collider.body = s.body >= 0 ? bodies[s.body].rigidbody : nullptr;
    if (s.body >= 0) {
        s.memberIndex = static_cast<int>(bodies[s.body].members.size());
        bodies[s.body].members.push_back(slot);
    }
    const bool inCompound = s.body >= 0 && !s.isTrigger;
    const Placement placement =
        inCompound
            ? BodyPlacement(collider, bodies[s.body].rigidbody->transform(), bodies[s.body].scale)
            : WorldPlacement(collider);
    s.position = placement.position;
    s.rotation = placement.rotation;
    s.size = collider.WorldSize(placement.scale);
    s.thickness = collider.Thickness(s.size);
    s.shape = collider.MakeShape(s.size);
    s.shape->setUserIndex(slot);
    if (inCompound)
        JoinCompound(slot, s.body);
    else
        AddStandalone(slot, placement.scale);
}

void Physics::Unplace(int slot) {
    ColliderSlot& s = colliders[slot];
    if (s.childIndex >= 0)
        LeaveCompound(slot);
    else if (s.standalone)
        RemoveStandalone(slot);
    if (s.body >= 0) {
        std::vector<int>& members = bodies[s.body].members;
        const int moved = members.back();
        members[s.memberIndex] = moved;
        colliders[moved].memberIndex = s.memberIndex;
        members.pop_back();
        s.memberIndex = -1;
    }
    s.body = -1;
    s.collider->body = nullptr;
    s.shape.reset();
}

void Physics::Reattach(int slot) {
    Unplace(slot);
    Place(slot);
}

void Physics::JoinCompound(int slot, int body) {
    ColliderSlot& s = colliders[slot];
    BodySlot& b = bodies[body];
    b.rigidbody->compound->addChildShape(Pose(s.position, s.rotation), s.shape.get());
    s.bounded = s.size.x;
    s.childIndex = static_cast<int>(b.children.size());
    b.children.push_back(slot);
    if (s.shape->getShapeType() != SPHERE_SHAPE_PROXYTYPE) ++b.nonSpheres;
    RefreshBodyKind(body);
    RefreshBodyFilter(body);
}

void Physics::LeaveCompound(int slot) {
    ColliderSlot& s = colliders[slot];
    BodySlot& b = bodies[s.body];
    // Bullet moves the last child into the freed place; the list mirrors it.
    b.rigidbody->compound->removeChildShapeByIndex(s.childIndex);
    const int moved = b.children.back();
    b.children[s.childIndex] = moved;
    colliders[moved].childIndex = s.childIndex;
    b.children.pop_back();
    s.childIndex = -1;
    if (s.shape->getShapeType() != SPHERE_SHAPE_PROXYTYPE) --b.nonSpheres;
    b.compoundChanged = true;
    RefreshBodyKind(s.body);
    RefreshBodyFilter(s.body);
}

void Physics::AddStandalone(int slot, glm::vec3 scale) {
    ColliderSlot& s = colliders[slot];
    s.standalone = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *s.standalone;
    object.setCollisionShape(s.shape.get());
    object.setWorldTransform(Pose(s.position, s.rotation));
    // Kinematic: moved by its transform, pushing dynamic bodies, never pushed.
    int flags = btCollisionObject::CF_KINEMATIC_OBJECT;
    if (s.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    object.setUserIndex(slot);
    object.setUserIndex2(s.body);
    object.setUserIndex3(KindCollider | (s.isTrigger ? Trigger : 0) |
                         (s.shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE ? Balls : 0));
    object.setUserPointer(this);
    if (LiesWherePlaced(s) && MayRest(slot)) {
        GoToRest(slot, scale);
        return;
    }
    bullet->world->addCollisionObject(&object, static_cast<int>(Layers::Bit(s.layer)),
                                      static_cast<int>(Layers::Mask(s.layer)));
    CountStepped(s, 1);
    object.forceActivationState(ACTIVE_TAG);
    s.fresh = true;
}

void Physics::RemoveStandalone(int slot) {
    ColliderSlot& s = colliders[slot];
    if (s.still) {
        bullet->stillWorld->removeCollisionObject(s.standalone.get());
        --stillByLayer[s.layer];
        s.still = false;
    } else {
        bullet->world->removeCollisionObject(s.standalone.get());
        CountStepped(s, -1);
    }
    s.standalone.reset();
}

// Still for a whole step. A trigger on no body leaves the step for the world of still triggers,
// unless it may not rest there (MayRest). Anything else sleeps: Bullet keeps its bounds and its
// pairs without testing it again, and pairs of two sleepers are not tested at all.
void Physics::Rest(int slot, glm::vec3 scale) {
    ColliderSlot& s = colliders[slot];
    if (s.still) {
        KeepRestPose(slot, scale);
        return;
    }
    btCollisionObject& object = *s.standalone;
    if (!MayRest(slot)) {
        if (object.getActivationState() == ACTIVE_TAG) object.setActivationState(ISLAND_SLEEPING);
        return;
    }
    bullet->world->removeCollisionObject(&object);
    CountStepped(s, -1);
    GoToRest(slot, scale);
}

// A trigger on no body, unless it overlaps one resting already: two resting triggers are never
// tested against each other, so their overlap would end unseen. Cores meet no resting trigger:
// they need not look.
bool Physics::MayRest(int slot) {
    ColliderSlot& s = colliders[slot];
    const uint32_t group = Layers::Bit(s.layer);
    const uint32_t mask = Layers::Mask(s.layer);
    return s.isTrigger && s.body < 0 && group != 0 &&
           !((StillLayers() & mask) && TouchesStill(*s.standalone, group, mask));
}

// Triggers that only the creature's cells meet (cores, guide marks) are switched on where they
// lie and stay there until they are picked up: they start at rest, where only the creature's few
// cells ask for them, and never pay Bullet for their first step nor for leaving it. A shot
// switched on where it stands would have every enemy body ask the world of still triggers, and
// it flies off on the next step anyway: it starts in the step.
bool Physics::LiesWherePlaced(const ColliderSlot& s) {
    return Layers::Mask(s.layer) == Layers::Bit(Layers::PlayerCell);
}

void Physics::GoToRest(int slot, glm::vec3 scale) {
    ColliderSlot& s = colliders[slot];
    bullet->stillWorld->addCollisionObject(s.standalone.get(),
                                           static_cast<int>(Layers::Bit(s.layer)),
                                           static_cast<int>(Layers::Mask(s.layer)));
    ++stillByLayer[s.layer];
    s.still = true;
    s.fresh = false;
    KeepRestPose(slot, scale);
}

void Physics::KeepRestPose(int slot, glm::vec3 scale) {
    const ColliderSlot& s = colliders[slot];
    // Grows with the slot table, so a crowd's cores coming to rest do not grow it one by one.
    if (restPoses.size() < colliders.size()) restPoses.resize(colliders.capacity());
    RestPose& rest = restPoses[slot];
    int depth = 0;
    for (const Transform* t = &s.collider->transform(); t; t = t->parent()) {
        if (depth == RestPose::levels) {
            depth = 0;
            break;
        }
        rest.changes[depth++] = t->changeCount();
    }
    rest.depth = depth;
    rest.center = s.collider->center;
    rest.scale = scale;
}

// A few counts, where working out the placement walks the whole chain and reads every value on
// the way. A transform's count also goes up when it changes parent, so while it holds, the next
// one up is still the one counted at rest. The centre is compared bit for bit: cheaper, and a
// value that is equal but not identical (0 and -0) only takes the longer way.
bool Physics::StillWhereItRests(int slot) const {
    const ColliderSlot& s = colliders[slot];
    const RestPose& rest = restPoses[slot];
    const Collider& collider = *s.collider;
    if (rest.depth == 0) return false;
    const Transform* t = &collider.transform();
    for (int level = 0; level < rest.depth; ++level, t = t->parent())
        if (t->changeCount() != rest.changes[level]) return false;
    return std::memcmp(&collider.center, &rest.center, sizeof rest.center) == 0 &&
           collider.WorldSize(rest.scale) == s.size;
}

bool Physics::TouchesStill(btCollisionObject& object, uint32_t group, uint32_t mask) {
    StillCollector collector;
    collector.object = &object;
    collector.m_collisionFilterGroup = static_cast<int>(group);
    collector.m_collisionFilterMask = static_cast<int>(mask);
    bullet->stillWorld->contactTest(&object, collector);
    return !collector.hits.empty();
}

// Moved or resized: back in the step, awake for at least one step so that its new bounds and
// pairs are taken even if nothing moves afterwards.
void Physics::Wake(int slot) {
    ColliderSlot& s = colliders[slot];
    btCollisionObject& object = *s.standalone;
    if (s.still) {
        bullet->stillWorld->removeCollisionObject(&object);
        --stillByLayer[s.layer];
        s.still = false;
        bullet->world->addCollisionObject(&object, static_cast<int>(Layers::Bit(s.layer)),
                                          static_cast<int>(Layers::Mask(s.layer)));
        CountStepped(s, 1);
    }
    object.forceActivationState(ACTIVE_TAG);
    s.fresh = true;
}

void Physics::RefreshBodyFilter(int body) {
    BodySlot& b = bodies[body];
    uint32_t group = 0;
    for (int child : b.children)
        group |= Layers::Bit(colliders[child].layer);
    const uint32_t mask = Layers::MaskOf(group);
    if (group == b.group && mask == b.mask) return;
    b.group = group;
    b.mask = mask;
    btRigidBody& rigid = *b.rigidbody->body;
    btBroadphaseProxy* proxy = rigid.getBroadphaseHandle();
    if (!proxy) return;
    // Pairs are filtered only when they are made: a new proxy makes them again under the new
    // filter.
    proxy->m_collisionFilterGroup = static_cast<int>(group);
    proxy->m_collisionFilterMask = static_cast<int>(mask);
    bullet->world->refreshBroadphaseProxy(&rigid);
}

void Physics::RefreshBodyKind(int body) {
    BodySlot& b = bodies[body];
    b.rigidbody->body->setUserIndex3(KindBody | (b.nonSpheres == 0 ? Balls : 0));
}

void Physics::ConfigureBody(int body) {
    BodySlot& b = bodies[body];
    btRigidBody& rigid = *b.rigidbody->body;
    // Infinite inertia: nothing turns a creature but its own code.
    rigid.setMassProps(b.isKinematic ? 0 : b.mass, btVector3(0, 0, 0));
    int flags = rigid.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rigid.setCollisionFlags(flags);
    rigid.updateInertiaTensor();
}

void Physics::ReAddBody(int body) {
    BodySlot& b = bodies[body];
    btRigidBody& rigid = *b.rigidbody->body;
    bullet->world->removeRigidBody(&rigid);
    b.isKinematic = b.rigidbody->isKinematic;
    b.mass = b.rigidbody->EffectiveMass();
    ConfigureBody(body);
    bullet->world->addRigidBody(&rigid, static_cast<int>(b.group), static_cast<int>(b.mask));
    rigid.forceActivationState(DISABLE_DEACTIVATION);
}

// ---- triggers among balls ----

void Physics::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                           const btDispatcherInfo& info) {
    auto* first = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* second = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const int kinds = first->getUserIndex3() | second->getUserIndex3();
    const int shared = first->getUserIndex3() & second->getUserIndex3();
    if (!(kinds & Trigger) || !(shared & Balls)) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    // A trigger among balls needs no manifold, only whether two centres are closer than the sum
    // of their radii: tested directly, it costs a few dozen instructions where Bullet's compound
    // algorithm costs thousands. A pair whose shapes were not all balls before drops its
    // algorithm and with it the stale manifold.
    if (pair.m_algorithm) {
        pair.m_algorithm->~btCollisionAlgorithm();
        dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
        pair.m_algorithm = nullptr;
    }
    static_cast<Physics*>(first->getUserPointer())->ballPairs.push_back({first, second});
}

void Physics::TestBallPairs() {
    for (const auto& [first, second] : ballPairs)
        TestBalls(first, second);
    ballPairs.clear();
}

void Physics::TestBalls(const btCollisionObject* first, const btCollisionObject* second) {
    GatherBalls(first, leftBalls);
    GatherBalls(second, rightBalls);
    for (const Ball& a : leftBalls)
        for (const Ball& b : rightBalls) {
            const glm::vec3 apart = a.centre - b.centre;
            const float reach = a.radius + b.radius;
            if (glm::dot(apart, apart) >= reach * reach) continue;
            if ((colliders[a.slot].isTrigger || colliders[b.slot].isTrigger) &&
                Layers::Collide(colliders[a.slot].layer, colliders[b.slot].layer))
                contacts.AddOverlap(a.slot, b.slot);
        }
}

// From the physics system's own records, which sit together in memory, rather than from Bullet's
// shapes, each a separate allocation.
void Physics::GatherBalls(const btCollisionObject* object, std::vector<Ball>& balls) const {
    balls.clear();
    const int slot = object->getUserIndex();
    if ((object->getUserIndex3() & KindMask) == KindCollider) {
        balls.push_back({colliders[slot].position, colliders[slot].size.x, slot});
        return;
    }
    const BodySlot& b = bodies[slot];
    for (int child : b.children) {
        const ColliderSlot& c = colliders[child];
        balls.push_back({b.simulated + b.rotation * c.position, c.size.x, child});
    }
}

// The layers of the resting triggers.
uint32_t Physics::StillLayers() const {
    return LayersCounted(stillByLayer);
}

uint32_t Physics::LayersCounted(const int (&byLayer)[Layers::Count]) {
    uint32_t layers = 0;
    for (int layer = 0; layer < Layers::Count; ++layer)
        if (byLayer[layer] > 0) layers |= Layers::Bit(layer);
    return layers;
}

// A layer outside the matrix meets nothing, so it is never asked for.
void Physics::CountStepped(const ColliderSlot& s, int change) {
    if (Layers::Bit(s.layer) != 0) steppedByLayer[s.layer] += change;
}

// Everything in the step that could meet a resting trigger asks the world of still triggers,
// as it stands at the start of the step: a few bodies and colliders (the creature's cells for the
// cores on the ground) ask, thousands of resting triggers cost nothing.
void Physics::TestStillTriggers() {
    const uint32_t meets = Layers::MaskOf(StillLayers());
    if (meets == 0) return;
    // The group first: a crowd's bodies meet no resting trigger, and their other lines are not
    // fetched to find that out.
    for (BodySlot& b : bodies)
        if ((b.group & meets) && b.rigidbody && !b.children.empty())
            TestAgainstStill(*b.rigidbody->body, b.group, b.mask);
    // Most steps no collider on its own meets a resting trigger (cores meet only the creature's
    // cells, which are in its body): the table of every collider is not walked for nothing.
    if (!(LayersCounted(steppedByLayer) & meets)) return;
    for (ColliderSlot& c : colliders)
        if (c.standalone && !c.still && (Layers::Bit(c.layer) & meets))
            TestAgainstStill(*c.standalone, Layers::Bit(c.layer), Layers::Mask(c.layer));
}

// Balls against balls by the same test as the step's pairs of balls (TestBallPairs), so a
// resting core meets a creature's cell exactly where it would in the step: Bullet's own test of a
// compound goes by its children's bounds, which a breathing cell outgrows.
void Physics::TestAgainstStill(btCollisionObject& object, uint32_t group, uint32_t mask) {
    // Lists kept for every test of every step, as for the sweeps.
    static std::vector<StillCollector::Hit> spareHits;
    if (spareNear().capacity() == 0) spareNear().reserve(sweepHits);
    if (spareHits.capacity() == 0) spareHits.reserve(sweepHits);
    StillNear near;
    near.objects.swap(spareNear());
    near.objects.clear();
    near.group = group;
    near.mask = mask;
    btVector3 low, high;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
    bullet->stillBroadphase.aabbTest(low, high, near);
    const bool balls = (object.getUserIndex3() & Balls) != 0;
    StillCollector collector;
    collector.hits.swap(spareHits);
    collector.object = &object;
    for (const btCollisionObject* still : near.objects) {
        if (balls && (still->getUserIndex3() & Balls)) {
            TestBalls(&object, still);
            continue;
        }
        collector.hits.clear();
        bullet->stillWorld->contactPairTest(&object, const_cast<btCollisionObject*>(still),
                                            collector);
        for (const StillCollector::Hit& hit : collector.hits) {
            const int a = SlotOf(&object, hit.child);
            const int b = SlotOf(hit.still, -1);
            if (a < 0 || b < 0 || a == b) continue;
            if (Layers::Collide(colliders[a].layer, colliders[b].layer)) contacts.AddOverlap(a, b);
        }
    }
    collector.hits.swap(spareHits);
    near.objects.swap(spareNear());
}

// ---- queries -------------------------------------------------------------------------------

int Physics::SlotOf(const btCollisionObject* object, int child) const {
    switch (object->getUserIndex3() & KindMask) {
        case KindCollider:
            return object->getUserIndex();
        case KindBody: {
            const auto* compound = static_cast<const btCompoundShape*>(object->getCollisionShape());
            if (child < 0 || child >= compound->getNumChildShapes()) return -1;
            return compound->getChildShape(child)->getUserIndex();
        }
        default:
            return -1;
    }
}

bool Physics::Accepts(int slot, uint32_t layerMask, bool hitTriggers) const {
    if (slot < 0 || !Live(slot)) return false;
    const ColliderSlot& s = colliders[slot];
    return (Layers::Bit(s.layer) & layerMask) && (hitTriggers || !s.isTrigger);
}

void Physics::RefreshBounds() {
    // Bullet computes bounds before it moves the bodies, so after a step they lag by one step.
    if (!boundsStale) return;
    bullet->world->updateAabbs();
    boundsStale = false;
}

std::optional<RaycastHit> Physics::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                           uint32_t layerMask, bool hitTriggers) {
    const float length = glm::length(direction);
    if (!(length > 0) || !(maxDistance > 0)) return std::nullopt;
    RefreshBounds();
    const glm::vec3 end = origin + direction / length * maxDistance;
    RayCollector collector;
    collector.m_collisionFilterGroup = -1;
    collector.m_collisionFilterMask = static_cast<int>(layerMask);
    bullet->world->rayTest(ToBullet(origin), ToBullet(end), collector);
    bullet->stillWorld->rayTest(ToBullet(origin), ToBullet(end), collector);
    std::optional<RaycastHit> nearest;
    float nearestFraction = 2;
    for (const RawHit& hit : collector.hits) {
        const int slot = SlotOf(hit.object, hit.child);
        if (hit.fraction >= nearestFraction || !Accepts(slot, layerMask, hitTriggers)) continue;
        nearestFraction = hit.fraction;
        nearest = RaycastHit{colliders[slot].collider, glm::mix(origin, end, hit.fraction),
                             glm::normalize(ToGlm(hit.normal)), hit.fraction * maxDistance};
    }
    return nearest;
}

void Physics::OverlapSphere(glm::vec3 center, float radius, std::vector<Collider*>& results,
                            uint32_t layerMask, bool hitTriggers) {
    results.clear();
    if (!(radius > 0)) return;
    RefreshBounds();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(Pose(center, glm::quat(1, 0, 0, 0)));
    ContactCollector collector;
    collector.probe = &probe;
    collector.m_collisionFilterGroup = -1;
    collector.m_collisionFilterMask = static_cast<int>(layerMask);
    bullet->world->contactTest(&probe, collector);
    bullet->stillWorld->contactTest(&probe, collector);
    for (const RawHit& hit : collector.hits) {
        const int slot = SlotOf(hit.object, hit.child);
        if (Accepts(slot, layerMask, hitTriggers)) results.push_back(colliders[slot].collider);
    }
    std::sort(results.begin(), results.end(),
              [](const Collider* x, const Collider* y) { return x->id() < y->id(); });
    results.erase(std::unique(results.begin(), results.end()), results.end());
}

}  // namespace cf
