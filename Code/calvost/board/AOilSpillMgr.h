#pragma once
// Places the round's oil spills on their nodes once every river stands.
// A spill that has faded leaves the list; the count placed stays.
#include "calvost/board/ANodeItemMgr.h"

class AOilSpill;
class CFileMM;
class CScreen;

class AOilSpillMgr : public ANodeItemMgr {
public:
    // Known to the spills while it lives.
    AOilSpillMgr();
    ~AOilSpillMgr() override;

    // The round's oil spill list, nothing placed yet.
    void SetupRound(const LevelRecord& record) override;
    // Clears the slot that holds the spill, when one does.
    void Remove(AOilSpill* spill);

    // The spill file's assets; 0 whatever they gave.
    static int LoadAssets(CScreen* screen, CFileMM* assets);
    static void FreeAssets();
    static void SetSoundVolume(float volume);

protected:
    int WaitHolds() const override;
    CActor* MakeItem(const CFixVector& position) override;
};
