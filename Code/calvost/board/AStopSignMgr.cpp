/*
 * Places the round's stop signs one by one from the record. Tick takes the entry that is due, and
 * Spawn turns its node into a layout point and stores the new sign. The placement sound and the
 * sign picture are loaded and freed together.
 */
#include "calvost/board/AStopSignMgr.h"

#include "calvost/board/AStopSign.h"
#include "calvost/level/LevelRecord.h"
#include "calvost/scenes/AGameCalvost.h"
#include "calvost/vehicles/ASoundSet.h"

namespace {
ASoundSet<1> s_sound;
}  // namespace

void AStopSignMgr::SetupRound(const LevelRecord& record)
{
    AVehicleMgr::SetupRound(record);
    SetupItems(record.lStopSignCount, record.rgStopSignEntry);
}

void AStopSignMgr::Tick(CFixed dt)
{
    // ItemDue is asked last, so no time is counted towards the next sign until the drawbridges
    // stand.
    if (!pGame || !pGame->AllBridgesPlaced() || !ItemDue(dt))
        return;
    if (const ItemEntry* entry = DueEntry())
        Spawn(EntryNumber(entry->rgch, 0, 2), EntryNumber(entry->rgch, 2, 2));
    else
        SkipItem();
    s_sound.Play(0);
}

void AStopSignMgr::Spawn(int row, int column)
{
    // A sign that finds no room is still counted, so placing moves on to the next entry.
    if (!HasRoom() || !pLevel) {
        SkipItem();
        return;
    }
    // With the board at 100, a margin of 20 and a pitch of 60, column 3 gives x = 100 + 20 + 180 =
    // 300.
    const int x = pLevel->lBoardX + pLevel->lMargin + column * pLevel->lColPitch;
    const int y = pLevel->lBoardY + pLevel->lMargin + row * pLevel->lRowPitch;
    Store(new AStopSign(pGame, CFixVector(CFixed(x), CFixed(y), CFixed(AStopSign::kDepth))));
}

// The picture loads even after a failed sound, so the files after read their own chunks.
int AStopSignMgr::LoadAssets(CScreen* screen, CFileMM* assets)
{
    FreeAssets();
    const int result = s_sound.Load(screen, assets);
    AStopSign::LoadAssets(assets);
    return result;
}

void AStopSignMgr::FreeAssets()
{
    s_sound.Free();
    AStopSign::FreeAssets();
}

void AStopSignMgr::SetSoundVolume(float volume) { s_sound.SetVolume(volume); }

BSound* AStopSignMgr::GetSound() { return s_sound.Get(0); }
