/*
 * Ties the shared line manager to the record's river fields and holds the rivers back until the
 * board is revealed.
 */
#include "calvost/board/ARiverMgr.h"

#include "calvost/level/LevelRecord.h"
#include "calvost/scenes/AGameCalvost.h"

ARiverMgr::ARiverMgr()
    : ALineMgrFor({&LevelRecord::lRiverCount, &LevelRecord::rgRiverEntry, &LevelRecord::lRiverCrossCount,
                   &LevelRecord::rgRiverCrossEntry})
{
}

int ARiverMgr::MayLayLines() const { return pGame && pGame->BoardRevealed(); }
