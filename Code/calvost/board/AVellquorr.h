#pragma once
// One road link between two neighbouring nodes: shown it is road, hidden
// there is none. A missile that hits a shown link pushes it one cell on
// across its own direction, unless the link or the board refuses.
#include "common/CActorAnim.h"

class AVellquorrMgr;
class BSound;
class CFileMM;
class CScreen;

class AVellquorr : public CActorAnim {
public:
    // orientation 0: the horizontal link from node (row, col) to
    // (row, col + 1); 1: the vertical link to (row + 1, col). Always shows
    // frame 0 of its strip.
    AVellquorr(CScene* scene, CFixVector position, int orientation, int row, int col);
    ~AVellquorr() override = default;

    // Missiles still in play only.
    int CanCollide(CActor* other) override;
    // A missile's push: refused with the blocked sound, else the link hides
    // and the board moves it. Reported to the board either way.
    void OnHit(CActor* other) override;
    // Unlocked, then the base.
    void Reset(int a, int b) override;

    // The link file's part of asset entry 6 after the board's move sound:
    // the blocked sound and four strips. 0, or 68 when the sound failed.
    static int LoadAssets(CScreen* screen, CFileMM* assets);
    static void FreeAssets();
    static void SetSoundVolume(float volume);
    static BSound* GetBlockedSound();
    // The board manager the links ask; set once by the game scene.
    static void SetManager(AVellquorrMgr* manager);

    int bHorizontal;
    int nRow;
    int nCol;
    int bLocked = 0;
};
