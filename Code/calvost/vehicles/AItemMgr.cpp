#include "calvost/vehicles/AItemMgr.h"

#include <algorithm>
#include <iterator>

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
