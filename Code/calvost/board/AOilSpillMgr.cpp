/*
 * Hands the record's oil list to the shared node placing code and makes the spills, which all lie
 * east-west here. The spills reach the manager through a static pointer, set for as long as it
 * lives.
 */
#include "calvost/board/AOilSpillMgr.h"

#include "calvost/board/AOilSpill.h"
#include "calvost/level/LevelRecord.h"
#include "calvost/scenes/AGameCalvost.h"

AOilSpillMgr::AOilSpillMgr() { AOilSpill::SetManager(this); }

AOilSpillMgr::~AOilSpillMgr() { AOilSpill::SetManager(nullptr); }

void AOilSpillMgr::SetupRound(const LevelRecord& record) { SetupItems(record, record.rgOilEntry, record.lOilCount); }

void AOilSpillMgr::Remove(AOilSpill* spill)
{
    // ApplyDistractions walks these slots, so a killed spill must not stay in one.
    for (CActor*& item : rgpItem)
        if (item == spill)
            item = nullptr;
}

int AOilSpillMgr::WaitHolds() const { return pGame && pGame->AllRiversPlaced(); }

CActor* AOilSpillMgr::MakeItem(const CFixVector& position) { return new AOilSpill(pGame, position, 1); }

int AOilSpillMgr::LoadAssets(CScreen* screen, CFileMM* assets)
{
    AOilSpill::LoadAssets(screen, assets);
    return 0;
}

void AOilSpillMgr::FreeAssets() { AOilSpill::FreeAssets(); }
void AOilSpillMgr::SetSoundVolume(float volume) { AOilSpill::SetSoundVolume(volume); }
