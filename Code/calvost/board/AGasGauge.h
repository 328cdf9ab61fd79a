#pragma once
// The fuel gauge of one colour of car on the side panel: the units left
// of a full gauge, shared by every car of that VehicleType. It is drawn
// with the shared gauge image over the empty part and the colour's own
// image over the filled part.
#include "common/CActorGauge.h"

class AGasGauge : public CActorGauge {
public:
    static constexpr int kDepth = 50;

    // Full: capacity units of a full gauge; the images of the type (none
    // for a type without its own image).
    AGasGauge(CScene* scene, CFixVector position, int vehicleType, int capacity);
    ~AGasGauge() override = default;

    // Every gauge goes at the round reset.
    void Reset(int a, int b) override;

    // One unit used: the fraction is the units left of the capacity.
    void Consume();
    // Full again.
    void Refill();

    int nCapacity;
    int nUnits;
};
