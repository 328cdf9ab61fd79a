/*
 * Keeps the state of a pit as vehicles touch it. OnHit counts contacts with fallen cars, marks the
 * pit filled and releases the strip, which stands on its first frame until then. Contains answers
 * separately whether a vehicle's centre is inside.
 */
#include "calvost/board/AConstruction.h"

#include "calvost/vehicles/AVehicle.h"
#include "calvost/vehicles/VehicleType.h"
#include "common/CFileMM.h"
#include "common/CSpriteA.h"
#include "common/DeleteAndClear.h"

namespace {
CSpriteArray* s_rgpStrip[2] = {};  // east-west, north-south
const CAnimParams kParams{0, MIRROR_NONE, 8.0f};
}  // namespace

AConstruction::AConstruction(CScene* scene, const CFixVector& position, int eastWest)
    : ABoardItem<CActorAnim>(scene, position, 0, 0)
{
    nDirection = eastWest ? DIR_E : DIR_S;
    nKind = KIND_CONSTRUCTION;
    nCollisionClass = COLLIDE_PASSIVE;
    nCollisionShape = SHAPE_PIXELS;
    SetupAnim(eastWest);
}

void AConstruction::SetupAnim(int eastWest)
{
    SetAnimation(GetStrip(eastWest), &kParams, 0, 0);
    ShowFirst();
    bFinished = 1;
    bHold = 1;
}

int AConstruction::CanCollide(CActor* other)
{
    return other && (other->nKind == KIND_CAR || other->nKind == KIND_MOTORCYCLE);
}

void AConstruction::OnHit(CActor* other)
{
    if (!other)
        return;
    if (other->nKind == KIND_CAR) {
        // Tested before the count is raised, so the first contact with a fallen car only takes
        // nFallenHits from 0 to 1, and the next contact with a car sets bFilled.
        if (nFallenHits != 0)
            bFilled = 1;
        if (static_cast<AVehicle*>(other)->bFell)
            ++nFallenHits;
    }
    // bAnimStarted lets this happen once; a later touch does not release the strip again after it
    // has ended.
    if ((other->nKind == KIND_CAR || other->nKind == KIND_MOTORCYCLE) && !bAnimStarted) {
        bFinished = 0;
        bAnimStarted = 1;
    }
}

int AConstruction::Contains(const CActor& vehicle) const
{
    const int x = vehicle.vPosition.x.ToInt(), y = vehicle.vPosition.y.ToInt();
    // The left and top edges belong to the pit, the right and bottom do not: from 100 to 140, x
    // 100 is inside and 140 is outside.
    return x >= rcBounds.left && x < rcBounds.right && y >= rcBounds.top && y < rcBounds.bottom;
}

void AConstruction::LoadAssets(CFileMM* assets)
{
    FreeAssets();
    for (CSpriteArray*& strip : s_rgpStrip)
        strip = LoadSpriteArray(assets, 1);
}

void AConstruction::FreeAssets()
{
    for (CSpriteArray*& strip : s_rgpStrip)
        DeleteAndClear(strip);
}

CSpriteArray* AConstruction::GetStrip(int eastWest) { return s_rgpStrip[eastWest ? 0 : 1]; }
