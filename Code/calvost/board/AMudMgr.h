#pragma once
// Places the round's mud puddles on their nodes once every oil spill
// stands, with its sound for each shown puddle.
#include "calvost/board/ANodeItemMgr.h"

class CFileMM;
class CScreen;

class AMudMgr : public ANodeItemMgr {
public:
    // The round's mud list, nothing placed yet.
    void SetupRound(const LevelRecord& record) override;

    // The manager's sound, then the puddle's strip (freeing first). 0, or
    // 68 when the sound failed (the strip still loads).
    static int LoadAssets(CScreen* screen, CFileMM* assets);
    static void FreeAssets();
    static void SetSoundVolume(float volume);

protected:
    int WaitHolds() const override;
    CActor* MakeItem(const CFixVector& position) override;
    void OnShownPlaced() override;
};
