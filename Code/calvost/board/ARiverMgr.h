#pragma once
// The river manager: once the board's road links are revealed it lays the
// round's rivers one per 0.5 s, each with the river sound, then every
// river crossing at once. The flags, the cars, the drawbridges, the pits
// and the oil spills wait until every river is placed.
#include "calvost/board/ALineMgrFor.h"
#include "calvost/board/ARiver.h"
#include "calvost/board/ARiverInt.h"

class ARiverMgr : public ALineMgrFor<ARiver, ARiverInt> {
public:
    ARiverMgr();
    ~ARiverMgr() override = default;

protected:
    // The board's road links are revealed.
    int MayLayLines() const override;
};
