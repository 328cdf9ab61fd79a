#pragma once
// The drawbridge manager: once every river is placed it places the round's
// bridges one by one (0.5 s apart, 0.25 s with five or more), sets the
// level's rise-and-lower interval, and answers whether a bridge carries a
// vehicle over the river it touches. Stop signs and railway lines wait
// until every bridge stands. The bridges belong to the scene.
#include "calvost/vehicles/AItemMgr.h"

class ABridge;
class CFileMM;
class CScreen;
class MSound;

class ABridgeMgr : public AItemMgr {
public:
    ABridgeMgr() = default;
    ~ABridgeMgr() override = default;

    // The round's bridges to come and their interval (the first comes one
    // interval of the previous round after the last river); the level's
    // bridge interval for every bridge made from now on.
    void SetupRound(const LevelRecord& record) override;
    // Places the next bridge when its countdown has run out and every
    // river is placed.
    void Tick(CFixed dt) override;
    // A bridge at the middle of the link east of (east-west) or south of
    // node (row, column), shown; none once 16 stand.
    void Spawn(int row, int column, int eastWest);

    // 1 when a bridge covers the vehicle: their rectangles overlap and the
    // bridge is down, or raised and opaque under the vehicle's centre
    // (a centre beyond the bridge's picture is not covered).
    int IsVehicleProtected(CActor* vehicle) const;

    // The manager's sound (never played), then the bridge file's part. 0,
    // or 68 when the manager's sound failed.
    static int LoadAssets(CScreen* screen, CFileMM* assets);
    static void FreeAssets();
    static void SetSoundVolume(float volume);
    static MSound* GetSound();

private:
    static int Covers(ABridge& bridge, const CActor& vehicle);
};
