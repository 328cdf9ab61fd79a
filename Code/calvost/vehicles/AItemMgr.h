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
};
