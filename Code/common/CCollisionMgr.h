#pragma once
// Each scene's collision tester: once per frame, after presenting, the
// actors drawn in that frame are tested pair by pair by their collision
// class; a pair that either actor wants tested is checked by the two shapes
// and both actors' responses run, the first actor's first.
#include <cstdint>

class CScene;

class CCollisionMgr {
public:
    // order nonzero: walk from the head (front); 0: from the tail.
    CCollisionMgr(CScene* scene, int collisionOrder);
    virtual ~CCollisionMgr() = default;
    CCollisionMgr(const CCollisionMgr&) = delete;
    CCollisionMgr& operator=(const CCollisionMgr&) = delete;

    // The pairwise test of this frame; nothing with fewer than 2 drawn.
    void Test();

    int32_t nCollisionOrder;
    int16_t nDrawnCount = 0;  // the draw pass counts, the update pass resets
    CScene* pScene;
};
