#pragma once
// The railway manager: once every drawbridge stands and the board's road
// links are revealed it lays the round's railway lines one per 0.5 s, each
// with its sound, then every railway crossing at once. The gas stations,
// the flags and the cars wait until every line is laid. The trains read
// the lines from the level themselves.
#include "calvost/board/ALineMgrFor.h"
#include "calvost/board/ATrack.h"
#include "calvost/board/ATrackInt.h"

class ATrackMgr : public ALineMgrFor<ATrack, ATrackInt> {
public:
    ATrackMgr();
    ~ATrackMgr() override = default;

protected:
    // Every drawbridge stands and the board is revealed.
    int MayLayLines() const override;
};
