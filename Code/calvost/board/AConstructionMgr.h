#pragma once
// Places the round's construction pits one by one in the middle of their
// road links, with a sound, once every river stands. The pits belong to
// the scene.
#include "calvost/vehicles/AItemMgr.h"

class BSound;
class CFileMM;
class CScreen;

class AConstructionMgr : public AItemMgr {
public:
    AConstructionMgr() = default;
    ~AConstructionMgr() override = default;

    // The round's pits to come and their interval; no slot taken.
    void SetupRound(const LevelRecord& record) override;
    // Places the next pit when its countdown has run out and every river
    // stands.
    void Tick(CFixed dt) override;
    // A pit on the link east (eastWest) or south of node (row, column); a
    // pit without room is only counted.
    void Spawn(int row, int column, int eastWest);

    // The placement sound (68 when it fails), then the pit strips.
    static int LoadAssets(CScreen* screen, CFileMM* assets);
    static void FreeAssets();
    static void SetSoundVolume(float volume);
    static BSound* GetSound();
};
