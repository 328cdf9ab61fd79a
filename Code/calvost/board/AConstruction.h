#pragma once
// A construction pit in the middle of a road link. The first car whose
// centre drives into it falls in and is lost; the pit then counts as
// filled and later vehicles drive over it. A motorcycle falls in too but
// leaves it open. The strip starts at the first touch and holds its end.
#include "calvost/board/ABoardItem.h"
#include "common/CActorAnim.h"

class CFileMM;
class CSpriteArray;

class AConstruction : public ABoardItem<CActorAnim> {
public:
    static constexpr int kDepth = 480;

    // Frame 0 of the east-west or north-south strip, standing still;
    // Direction 3 or 5.
    AConstruction(CScene* scene, const CFixVector& position, int eastWest);
    ~AConstruction() override = default;

    // Cars and motorcycles.
    int CanCollide(CActor* other) override;
    // A contact with a car that has fallen in fills the pit at the next
    // contact frame; the first touch of a car or motorcycle starts the strip.
    void OnHit(CActor* other) override;

    // The strip of an orientation, standing on frame 0.
    void SetupAnim(int eastWest);
    // The vehicle's centre (vPosition in whole pixels) inside the pit.
    int Contains(const CActor& vehicle) const;

    // The two strips (east-west, then north-south) after the manager's sound.
    static void LoadAssets(CFileMM* assets);
    static void FreeAssets();
    static CSpriteArray* GetStrip(int eastWest);

    int bFilled = 0;
    int bAnimStarted = 0;
    int nFallenHits = 0;
};
