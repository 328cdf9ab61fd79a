#pragma once
// The base of the item managers (stop signs, drawbridges, construction
// pits, mud, oil spills): the round's item count, the entry being read and
// up to 16 item slots. The items belong to the scene and remove themselves
// at the round reset, so a round's set-up only forgets them.
#include "calvost/vehicles/AVehicleMgr.h"

class CActor;
struct ItemEntry;

class AItemMgr : public AVehicleMgr {
public:
    static constexpr int kSlots = 16;

    AItemMgr();

    // Every item of the round placed.
    int AllPlaced() const { return nPlaced == lItemCount; }

    int lItemCount = 0;
    const ItemEntry* pItemEntry = nullptr;
    CActor* rgpItem[kSlots] = {};

protected:
    // Count, entry and slots back to none.
    void InitFields();
    // Forgets every item of the previous round.
    void ClearItems();
    // The first free slot, or -1 when all 16 hold an item.
    int FreeSlot() const;

    // The round's items: their count, the first entry, no slot taken; 0.25 s
    // between items with five or more, else 0.5 s (the first still comes
    // after the interval of the previous round).
    void SetupItems(int count, const ItemEntry* first);
    // Counts down while an item is still to come; 1 when its time has come
    // (the countdown starts again).
    int ItemDue(CFixed dt);
    // The entry of the item due, or null past the record's 16 entries.
    const ItemEntry* DueEntry() const;
    // Room for the item due: fewer than 16 placed and a slot free.
    int HasRoom() const { return nPlaced < kSlots && FreeSlot() >= 0; }
    // Shows the item due in the first free slot and counts it. An item
    // without room is counted only (SkipItem), so the round still completes.
    void Store(CActor* item);
    void SkipItem() { ++nPlaced; }
};
