/*
 * Shows one still piece of a railway line with one of two static pictures, picked by alongRow. The
 * pieces share the pictures, so these must be loaded before a line is laid.
 */
#include "calvost/board/ATrack.h"

#include "common/CFileMM.h"
#include "common/CSprite.h"
#include "common/DeleteAndClear.h"

namespace {
CSprite* s_pRowPicture = nullptr;
CSprite* s_pColumnPicture = nullptr;
}  // namespace

ATrack::ATrack(CScene* scene, const CFixVector& position, int alongRow) : CActorSprite(scene, position, 0)
{
    nKind = KIND_TRACK;
    nDirection = alongRow ? DIR_E : DIR_N;
    SetFrame(GetPicture(alongRow));
}

void ATrack::LoadAssets(CFileMM* assets)
{
    FreeAssets();
    // The row picture comes first in the container, then the column picture.
    s_pRowPicture = LoadSprite(assets, 1);
    s_pColumnPicture = LoadSprite(assets, 1);
}

void ATrack::FreeAssets()
{
    DeleteAndClear(s_pRowPicture);
    DeleteAndClear(s_pColumnPicture);
}

CSprite* ATrack::GetPicture(int alongRow) { return alongRow ? s_pRowPicture : s_pColumnPicture; }
