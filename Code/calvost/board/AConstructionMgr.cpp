/*
 * Places the round's pits with the countdown and slots of the base manager. Tick hands the due
 * entry's node and orientation to Spawn, which stores a pit at the middle of the link. An item
 * that cannot be placed goes through SkipItem instead.
 */
#include "calvost/board/AConstructionMgr.h"

#include "calvost/board/AConstruction.h"
#include "calvost/level/LevelRecord.h"
#include "calvost/scenes/AGameCalvost.h"
#include "calvost/vehicles/ASoundSet.h"

namespace {
ASoundSet<1> s_sound;
// Both 3 and 7 name an east-west link; any other digit is taken as north-south.
bool IsEastWest(int orientation) { return orientation == 3 || orientation == 7; }
}  // namespace

void AConstructionMgr::SetupRound(const LevelRecord& record)
{
    AVehicleMgr::SetupRound(record);
    SetupItems(record.lPitCount, record.rgPitEntry);
}

void AConstructionMgr::Tick(CFixed dt)
{
    // ItemDue stands last, so it is not given any time until the rivers are placed.
    if (!pGame || !pGame->AllRiversPlaced() || !ItemDue(dt))
        return;
    if (const ItemEntry* entry = DueEntry())
        Spawn(EntryNumber(entry->rgch, 0, 2), EntryNumber(entry->rgch, 2, 2),
              IsEastWest(EntryNumber(entry->rgch, 4, 1)));
    else
        SkipItem();
    // Played for each due item, also when it was only skipped.
    s_sound.Play(0);
}

void AConstructionMgr::Spawn(int row, int column, int eastWest)
{
    if (!HasRoom() || !pLevel) {
        SkipItem();
        return;
    }
    int x = column * pLevel->lColPitch + pLevel->lMargin + pLevel->lBoardX;
    int y = row * pLevel->lRowPitch + pLevel->lMargin + pLevel->lBoardY;
    // Half a pitch moves the pit from the node to the middle of its link: with a row pitch of 60 a
    // north-south pit stands 30 below the node.
    if (eastWest)
        x += pLevel->lColPitch / 2;
    else
        y += pLevel->lRowPitch / 2;
    Store(new AConstruction(pGame, CFixVector(CFixed(x), CFixed(y), CFixed(AConstruction::kDepth)), eastWest));
}

// The strips load even after a failed sound, so the files after read their own chunks.
int AConstructionMgr::LoadAssets(CScreen* screen, CFileMM* assets)
{
    FreeAssets();
    const int result = s_sound.Load(screen, assets);
    AConstruction::LoadAssets(assets);
    return result;
}

void AConstructionMgr::FreeAssets()
{
    s_sound.Free();
    AConstruction::FreeAssets();
}

void AConstructionMgr::SetSoundVolume(float volume) { s_sound.SetVolume(volume); }

BSound* AConstructionMgr::GetSound() { return s_sound.Get(0); }
