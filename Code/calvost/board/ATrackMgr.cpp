/*
 * Ties the shared line manager to the record's railway fields and makes the lines wait for both
 * drawbridges and board.
 */
#include "calvost/board/ATrackMgr.h"

#include "calvost/level/LevelRecord.h"
#include "calvost/scenes/AGameCalvost.h"

ATrackMgr::ATrackMgr()
    : ALineMgrFor({&LevelRecord::lRailCount, &LevelRecord::rgRailEntry, &LevelRecord::lRailCrossCount,
                   &LevelRecord::rgRailCrossEntry})
{
}

int ATrackMgr::MayLayLines() const { return pGame && pGame->AllBridgesPlaced() && pGame->BoardRevealed(); }
