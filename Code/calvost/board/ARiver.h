#pragma once
// One of the three pieces of a river: water along the channel between two
// node rows (Direction 3) or two node columns (Direction 1), animating back
// and forth for ever. It collides by its rectangle with cars and
// motorcycles only; their own hit responses make them sink.
#include "common/CActorAnim.h"

class CFileMM;
class CScreen;
class CSpriteArray;

class ARiver : public CActorAnim {
public:
    static constexpr int kDepth = 470;

    // Shown at a layout position, along a row when `alongRow` is set.
    ARiver(CScene* scene, const CFixVector& position, int alongRow);
    ~ARiver() override = default;

    // Cars and motorcycles only.
    int CanCollide(CActor* other) override;

    // The row and the column strip, from the container's next two chunks.
    static void LoadAssets(CFileMM* assets);
    static void FreeAssets();
    static CSpriteArray* GetStrip(int alongRow);

private:
    void SetupAnim(int alongRow);
};
