#pragma once
// One of the three still pieces of a railway line along the channel
// between two node rows (Direction 3) or two node columns (Direction 1).
// Scenery only: it takes no part in the collision test.
#include "common/CActorSprite.h"

class CFileMM;
class CSprite;

class ATrack : public CActorSprite {
public:
    static constexpr int kDepth = 450;

    // At a layout position, along a row when `alongRow` is set.
    ATrack(CScene* scene, const CFixVector& position, int alongRow);
    ~ATrack() override = default;

    // The row and the column picture, from the container's next two chunks.
    static void LoadAssets(CFileMM* assets);
    static void FreeAssets();
    static CSprite* GetPicture(int alongRow);
};
