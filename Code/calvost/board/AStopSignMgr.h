#pragma once
// Places the round's stop signs one by one on their nodes, with a sound,
// once every drawbridge stands. The signs belong to the scene.
#include "calvost/vehicles/AItemMgr.h"

class AStopSign;
class BSound;
class CFileMM;
class CScreen;

class AStopSignMgr : public AItemMgr {
public:
    AStopSignMgr() = default;
    ~AStopSignMgr() override = default;

    // The round's signs to come and their interval; no slot taken.
    void SetupRound(const LevelRecord& record) override;
    // Places the next sign when its countdown has run out and every
    // drawbridge stands.
    void Tick(CFixed dt) override;
    // A sign on node (row, column); a sign without room is only counted.
    void Spawn(int row, int column);

    // The placement sound (68 when it fails), then the sign picture.
    static int LoadAssets(CScreen* screen, CFileMM* assets);
    static void FreeAssets();
    static void SetSoundVolume(float volume);
    static BSound* GetSound();
};
