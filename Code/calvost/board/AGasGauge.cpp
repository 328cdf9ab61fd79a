#include "calvost/board/AGasGauge.h"

#include "calvost/board/AGasMgr.h"

AGasGauge::AGasGauge(CScene* scene, CFixVector position, int vehicleType, int capacity)
    : CActorGauge(scene, position, 0, 1.0f), nCapacity(capacity), nUnits(capacity)
{
    nKind = KIND_GAS_GAUGE;
    nCollisionClass = COLLIDE_NONE;
    nCollisionShape = SHAPE_BOX;
    nType = uint32_t(vehicleType);
    // The gauge widget draws its first image over the empty part.
    CSprite* own = AGasMgr::GaugePicture(vehicleType);
    if (own)
        SetImages(AGasMgr::GetPicture(AGasMgr::PICTURE_GAUGE), own);
}

void AGasGauge::Reset(int, int) { Kill(); }

// A gauge of no capacity is empty after its first unit.
void AGasGauge::Consume()
{
    --nUnits;
    SetFraction(nCapacity > 0 ? float(nUnits) / float(nCapacity) : 0.0f);
}

void AGasGauge::Refill()
{
    nUnits = nCapacity;
    SetFraction(1.0f);
}
