/*
 * Paces the placing of a round's node items. SetupItems stores the list, Tick spends the countdown
 * and reads the next entry, and Spawn turns its node into pixels and fills a slot. nPlaced is both
 * the count placed and the index of the next entry, so it moves on only after an item was made.
 */
#include "calvost/board/ANodeItemMgr.h"

#include <algorithm>

#include "calvost/level/LevelRecord.h"
#include "common/CActor.h"

namespace {
constexpr int kItemDepth = 350;
}

void ANodeItemMgr::SetupItems(const LevelRecord& record, const ItemEntry* entries, int count)
{
    AVehicleMgr::SetupRound(record);
    pItemEntry = entries;
    lItemCount = std::clamp(count, 0, kSlots);
    ClearItems();
}

void ANodeItemMgr::Tick(CFixed dt)
{
    // The countdown stands still while the wait fails, so the first item comes a full countdown
    // after the wait is over, not at once.
    if (nCountdown <= CFixed() || nPlaced >= lItemCount || !pItemEntry || !WaitHolds())
        return;
    if (!CountDown(dt))
        return;
    const char* entry = pItemEntry[nPlaced].rgch;
    // An entry holds two digits of row, then two of column: 0203 is row 2, column 3.
    Spawn(EntryNumber(entry, 0, 2), EntryNumber(entry, 2, 2));
    nCountdown = Distractions() == 0 ? kHiddenInterval : nInterval;
}

void ANodeItemMgr::Spawn(int row, int column)
{
    const int slot = FreeSlot();
    if (nPlaced >= kSlots || slot < 0 || !pLevel)
        return;
    const int x = column * pLevel->lColPitch + pLevel->lMargin + pLevel->lBoardX;
    const int y = row * pLevel->lRowPitch + pLevel->lMargin + pLevel->lBoardY;
    CActor* item = MakeItem(CFixVector(CFixed(x), CFixed(y), CFixed(kItemDepth)));
    rgpItem[slot] = item;
    if (Distractions() == 0) {
        item->Hide();
    } else {
        item->Show();
        OnShownPlaced();
    }
    ++nPlaced;
}

void ANodeItemMgr::ApplyDistractions()
{
    const int shown = Distractions() != 0;
    for (CActor* item : rgpItem) {
        if (!item)
            continue;
        if (shown)
            item->Show();
        else
            item->Hide();
    }
}
