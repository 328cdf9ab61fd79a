/*
 * Holds its animation still by marking it finished until Release, and on deletion clears the
 * owner's slot unless that already points to another light.
 */
#include "calvost/scenes/AStartLight.h"

namespace {
const CAnimParams kParams{0, MIRROR_NONE, 2.3f};
}

AStartLight::AStartLight(CScene* scene, CFixVector position, CSpriteArray* strip, CActorAnim** slot)
    : CActorAnim(scene, position, strip, &kParams, 1, 0), ppSlot(slot)
{
    bFinished = 1;
    *ppSlot = this;
}

AStartLight::~AStartLight()
{
    if (*ppSlot == this)
        *ppSlot = nullptr;
}

void AStartLight::Release() { bFinished = 0; }
