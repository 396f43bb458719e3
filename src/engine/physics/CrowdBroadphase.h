#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace cf {

// Bullet's tree broadphase with a tree of its own for a crowd: proxies of one filter group whose
// masks leave that group out, so no two of them can ever pair (enemy bodies, pushed apart on the
// grid instead). The step's pass then walks the crowd only against everything else; walking it
// against itself found every pair of neighbouring enemies only for the filter to throw each
// away. Every other proxy lives in Bullet's own trees as before, and queries see all three.
class CrowdBroadphase final : public btDbvtBroadphase {
public:
    explicit CrowdBroadphase(int crowdGroup) : crowdGroup(crowdGroup) {}
    ~CrowdBroadphase() override;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                   int shapeType, void* userPtr, int collisionFilterGroup,
                                   int collisionFilterMask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                 btBroadphaseRayCallback& callback, const btVector3& aabbMin,
                 const btVector3& aabbMax) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                  btBroadphaseAabbCallback& callback) override;
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void resetPool(btDispatcher* dispatcher) override;

    int crowdCount() const { return crowd.m_leaves; }

private:
    // Bullet's own trees mark their proxies with stages 0 .. STAGECOUNT; this marks the crowd's.
    static constexpr int crowdStage = STAGECOUNT + 1;

    bool InCrowd(int group, int mask) const;

    const int crowdGroup;
    btDbvt crowd;
    // Kept, so that queries allocate nothing once they have grown.
    btAlignedObjectArray<const btDbvtNode*> rayStack;
    btNodeStack aabbStack;
};

}  // namespace cf
