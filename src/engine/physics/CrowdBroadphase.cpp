#include "engine/physics/CrowdBroadphase.h"

#include <new>

namespace cf {

namespace {

// Adds every pair of overlapping leaves to the pair cache (which filters them), counting them as
// Bullet's own pass does.
struct PairAdder final : btDbvt::ICollide {
    btDbvtBroadphase& broadphase;
    explicit PairAdder(btDbvtBroadphase& broadphase) : broadphase(broadphase) {}
    void Process(const btDbvtNode* a, const btDbvtNode* b) override {
        if (a == b) return;
        broadphase.m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(a->data),
                                                   static_cast<btDbvtProxy*>(b->data));
        ++broadphase.m_newpairs;
    }
};

struct RayLeaves final : btDbvt::ICollide {
    btBroadphaseRayCallback& callback;
    explicit RayLeaves(btBroadphaseRayCallback& callback) : callback(callback) {}
    void Process(const btDbvtNode* leaf) override {
        callback.process(static_cast<btBroadphaseProxy*>(leaf->data));
    }
};

struct AabbLeaves final : btDbvt::ICollide {
    btBroadphaseAabbCallback& callback;
    explicit AabbLeaves(btBroadphaseAabbCallback& callback) : callback(callback) {}
    void Process(const btDbvtNode* leaf) override {
        callback.process(static_cast<btBroadphaseProxy*>(leaf->data));
    }
};

// How far a crowd body's leaf reaches beyond its bounds: an enemy walks about a tenth of a unit a
// step, so with Bullet's 0.05 its leaf moved in the tree nearly every step. Wider leaves only meet
// what is near the crowd's edge a little earlier; the crowd is never walked against itself.
constexpr btScalar crowdMargin = 0.25f;

}  // namespace

CrowdBroadphase::~CrowdBroadphase() = default;

bool CrowdBroadphase::InCrowd(int group, int mask) const {
    return crowdGroup != 0 && group == crowdGroup && !(mask & crowdGroup);
}

btBroadphaseProxy* CrowdBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                                int shapeType, void* userPtr, int group, int mask,
                                                btDispatcher* dispatcher) {
    if (!InCrowd(group, mask))
        return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask,
                                             dispatcher);
    auto* proxy = new (btAlignedAlloc(sizeof(btDbvtProxy), 16))
        btDbvtProxy(aabbMin, aabbMax, userPtr, group, mask);
    proxy->stage = crowdStage;
    proxy->m_uniqueId = ++m_gid;
    proxy->leaf = crowd.insert(btDbvtVolume::FromMM(aabbMin, aabbMax), proxy);
    return proxy;
}

void CrowdBroadphase::destroyProxy(btBroadphaseProxy* absproxy, btDispatcher* dispatcher) {
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    if (proxy->stage != crowdStage) {
        btDbvtBroadphase::destroyProxy(absproxy, dispatcher);
        return;
    }
    crowd.remove(proxy->leaf);
    m_paircache->removeOverlappingPairsContainingProxy(proxy, dispatcher);
    proxy->~btDbvtProxy();
    btAlignedFree(proxy);
    m_needcleanup = true;
}

// As Bullet moves a proxy of its own moving tree: the leaf keeps a margin and a lead in the
// direction it moves, so a small step costs no change to the tree.
void CrowdBroadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin,
                              const btVector3& aabbMax, btDispatcher* dispatcher) {
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    if (proxy->stage != crowdStage) {
        btDbvtBroadphase::setAabb(absproxy, aabbMin, aabbMax, dispatcher);
        return;
    }
    btDbvtVolume bounds = btDbvtVolume::FromMM(aabbMin, aabbMax);
    bool moved = true;
    if (Intersect(proxy->leaf->volume, bounds)) {
        const btVector3 delta = aabbMin - proxy->m_aabbMin;
        btVector3 lead((proxy->m_aabbMax - proxy->m_aabbMin) / 2 * m_prediction);
        for (int axis = 0; axis < 3; ++axis)
            if (delta[axis] < 0) lead[axis] = -lead[axis];
        moved = crowd.update(proxy->leaf, bounds, lead, crowdMargin);
    } else {
        crowd.update(proxy->leaf, bounds);
    }
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    if (moved) m_needcleanup = true;
}

void CrowdBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    // Before Bullet's own pass, whose clean-up then also looks at the crowd's pairs.
    crowd.optimizeIncremental(1 + (crowd.m_leaves * m_dupdates) / 100);
    PairAdder adder(*this);
    crowd.collideTTpersistentStack(crowd.m_root, m_sets[0].m_root, adder);
    crowd.collideTTpersistentStack(crowd.m_root, m_sets[1].m_root, adder);
    // Bullet's clean-up looks at as many pairs as the pass found: the crowd's pairs among itself
    // counted there too, so every pair that came apart went at the next step. It still does, or
    // pairs of a body of many cells would linger with their manifolds for a few steps.
    m_newpairs = btMax(m_newpairs, m_paircache->getNumOverlappingPairs());
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

void CrowdBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                              btBroadphaseRayCallback& callback, const btVector3& aabbMin,
                              const btVector3& aabbMax) {
    btDbvtBroadphase::rayTest(rayFrom, rayTo, callback, aabbMin, aabbMax);
    RayLeaves leaves(callback);
    crowd.rayTestInternal(crowd.m_root, rayFrom, rayTo, callback.m_rayDirectionInverse,
                          callback.m_signs, callback.m_lambda_max, aabbMin, aabbMax, rayStack,
                          leaves);
}

void CrowdBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                               btBroadphaseAabbCallback& callback) {
    btDbvtBroadphase::aabbTest(aabbMin, aabbMax, callback);
    AabbLeaves leaves(callback);
    crowd.collideTVNoStackAlloc(crowd.m_root, btDbvtVolume::FromMM(aabbMin, aabbMax), aabbStack,
                                leaves);
}

void CrowdBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    btDbvtBroadphase::getBroadphaseAabb(aabbMin, aabbMax);
    if (crowd.empty()) return;
    if (m_sets[0].empty() && m_sets[1].empty()) {
        aabbMin = crowd.m_root->volume.Mins();
        aabbMax = crowd.m_root->volume.Maxs();
        return;
    }
    aabbMin.setMin(crowd.m_root->volume.Mins());
    aabbMax.setMax(crowd.m_root->volume.Maxs());
}

void CrowdBroadphase::resetPool(btDispatcher* dispatcher) {
    if (crowd.m_leaves > 0) return;  // as Bullet's: only an empty broadphase starts afresh
    crowd.clear();
    btDbvtBroadphase::resetPool(dispatcher);
}

}  // namespace cf
