#pragma once
// One of the two start lights: a one-shot strip that the scene deletes at
// its end. Whoever keeps a pointer to it hands in the slot, which the light
// clears as it goes, so nothing touches a deleted light.
#include "common/CActorAnim.h"

class AStartLight : public CActorAnim {
public:
    // Stands still on frame 0 until released; *slot is cleared on deletion.
    AStartLight(CScene* scene, CFixVector position, CSpriteArray* strip, CActorAnim** slot);
    ~AStartLight() override;

    // Lets the strip run once to its end.
    void Release();

private:
    CActorAnim** ppSlot;
};
