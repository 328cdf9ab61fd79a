/*
 * Shows one frame of a shared strip at a board node and holds it; LoadAssets has to run before a
 * corner is made, because the constructor takes the strip as it is then.
 */
#include "calvost/board/ACorner.h"

#include "common/CFileMM.h"
#include "common/CSpriteA.h"
#include "common/DeleteAndClear.h"

namespace {
const CAnimParams kParams{0, MIRROR_NONE, 5.0f};
CSpriteArray* s_pStrip = nullptr;
}  // namespace

ACorner::ACorner(CScene* scene, CFixVector position, int frame, int row, int col)
    : CActorAnim(scene, position, s_pStrip, &kParams, 0, 0), nRow(row), nCol(col), nFrame(frame)
{
    nKind = KIND_CORNER;
    bFinished = 1;
    ShowFrame(frame);
}

void ACorner::LoadAssets(CFileMM* assets)
{
    FreeAssets();
    s_pStrip = LoadSpriteArray(assets, 1);
}

void ACorner::FreeAssets()
{
    DeleteAndClear(s_pStrip);
}
