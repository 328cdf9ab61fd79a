/*
 * Shows one piece of a river as a running strip and collides by its box with cars and motorcycles.
 * The row strip and the column strip are static and shared by the pieces, so they must be loaded
 * before a river is laid.
 */
#include "calvost/board/ARiver.h"

#include "common/CFileMM.h"
#include "common/CSpriteA.h"
#include "common/DeleteAndClear.h"

namespace {
CSpriteArray* s_pRowStrip = nullptr;
CSpriteArray* s_pColumnStrip = nullptr;
constexpr float kFramesPerSecond = 4.0f;
}  // namespace

ARiver::ARiver(CScene* scene, const CFixVector& position, int alongRow) : CActorAnim(scene, position, 0, 0)
{
    nKind = KIND_RIVER;
    nCollisionClass = COLLIDE_PASSIVE;
    nCollisionShape = SHAPE_BOX;
    SetupAnim(alongRow);
}

void ARiver::SetupAnim(int alongRow)
{
    // The direction and the strip both follow alongRow and have to agree: east with the row strip,
    // north with the column strip.
    nDirection = alongRow ? DIR_E : DIR_N;
    const CAnimParams params{0, MIRROR_NONE, kFramesPerSecond};
    SetAnimation(GetStrip(alongRow), &params, 0, 0);
    ShowFirst();
    bPingPong = 1;
}

int ARiver::CanCollide(CActor* other)
{
    return other && (other->nKind == KIND_CAR || other->nKind == KIND_MOTORCYCLE);
}

void ARiver::LoadAssets(CFileMM* assets)
{
    FreeAssets();
    // The row strip comes first in the container; the two reads cannot change places.
    s_pRowStrip = LoadSpriteArray(assets, 1);
    s_pColumnStrip = LoadSpriteArray(assets, 1);
}

void ARiver::FreeAssets()
{
    DeleteAndClear(s_pRowStrip);
    DeleteAndClear(s_pColumnStrip);
}

CSpriteArray* ARiver::GetStrip(int alongRow) { return alongRow ? s_pRowStrip : s_pColumnStrip; }
