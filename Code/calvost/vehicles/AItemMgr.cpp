/*
 * Keeps the round's item table and the timing of its items. SetupItems must run first; after that
 * ItemDue reports when an item is due, and DueEntry, HasRoom and Store or SkipItem work on the
 * entry that nPlaced points to, each placement moving on to the next.
 */
#include "calvost/vehicles/AItemMgr.h"

#include <algorithm>
#include <iterator>

#include "calvost/level/LevelRecord.h"
#include "common/CActor.h"

namespace {
const CFixed kInterval = CFixed::FromRaw(128);       // 0.5 s
const CFixed kShortInterval = CFixed::FromRaw(64);   // 0.25 s
constexpr int kFewItems = 4;  // up to this many: the long interval
}  // namespace

AItemMgr::AItemMgr() { InitFields(); }

void AItemMgr::InitFields()
{
    lItemCount = 0;
    pItemEntry = nullptr;
    ClearItems();
}

void AItemMgr::ClearItems() { std::fill(std::begin(rgpItem), std::end(rgpItem), nullptr); }

int AItemMgr::FreeSlot() const
{
    for (int i = 0; i < kSlots; ++i)
        if (!rgpItem[i])
            return i;
    return -1;
}

void AItemMgr::SetupItems(int count, const ItemEntry* first)
{
    pItemEntry = first;
    lItemCount = count;
    nInterval = count > kFewItems ? kShortInterval : kInterval;
    ClearItems();
}

int AItemMgr::ItemDue(CFixed dt)
{
    // The tests short-circuit, so CountDown runs only while the countdown is positive and items
    // remain; time stops once nPlaced reaches lItemCount.
    if (nCountdown <= CFixed() || nPlaced >= lItemCount || !CountDown(dt))
        return 0;
    nCountdown = nInterval;
    return 1;
}

const ItemEntry* AItemMgr::DueEntry() const
{
    return pItemEntry && nPlaced >= 0 && nPlaced < kSlots ? pItemEntry + nPlaced : nullptr;
}

void AItemMgr::Store(CActor* item)
{
    const int slot = FreeSlot();
    if (slot >= 0)
        rgpItem[slot] = item;
    item->Show();
    ++nPlaced;
}
