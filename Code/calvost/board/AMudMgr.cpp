#include "calvost/board/AMudMgr.h"

#include "calvost/board/AMud.h"
#include "calvost/level/LevelRecord.h"
#include "calvost/scenes/AGameCalvost.h"
#include "calvost/vehicles/ASoundSet.h"

namespace {
ASoundSet<1> s_sound;
}

void AMudMgr::SetupRound(const LevelRecord& record) { SetupItems(record, record.rgMudEntry, record.lMudCount); }

int AMudMgr::WaitHolds() const { return pGame && pGame->AllOilSpillsPlaced(); }

CActor* AMudMgr::MakeItem(const CFixVector& position) { return new AMud(pGame, position); }

void AMudMgr::OnShownPlaced() { s_sound.Play(0); }

int AMudMgr::LoadAssets(CScreen* screen, CFileMM* assets)
{
    FreeAssets();
    // The strip loads after a failed sound too, so the chunks that follow
    // are read where they lie.
    const int sound = s_sound.Load(screen, assets);
    AMud::LoadAssets(assets);
    return sound;
}

void AMudMgr::FreeAssets()
{
    s_sound.Free();
    AMud::FreeAssets();
}

void AMudMgr::SetSoundVolume(float volume) { s_sound.SetVolume(volume); }
