#pragma once
// The managers of the items that lie on nodes with the Distractions option
// (mud and oil): once the kinds they wait for stand, they place the round's
// items one by one, 0.5 s apart, or 25/256 s apart and hidden while the
// option is 0; the option shows or hides the placed ones again.
#include "calvost/vehicles/AItemMgr.h"

class CFixVector;

class ANodeItemMgr : public AItemMgr {
public:
    static constexpr CFixed kHiddenInterval = CFixed::FromRaw(25);

    // The next item when its countdown has run out and its wait holds.
    void Tick(CFixed dt) override;
    // An item on node (row, column) in the first free slot, hidden while
    // the option is 0; nothing when no slot is free.
    void Spawn(int row, int column);
    // Every placed item hidden while the option is 0, shown otherwise.
    void ApplyDistractions();

protected:
    // The base's set-up, then the round's entries (at most 16).
    void SetupItems(const LevelRecord& record, const ItemEntry* entries, int count);
    // The kinds placed before these items stand.
    virtual int WaitHolds() const = 0;
    // A new item of the scene at a layout position.
    virtual CActor* MakeItem(const CFixVector& position) = 0;
    // A shown item was placed.
    virtual void OnShownPlaced() {}
};
