#pragma once
// The picture over the place where a row line and a column line of the
// same kind cross (rivers or railway lines), just in front of the lines.
// It never collides and, like every board item, leaves at the round reset.
// Each kind keeps its own picture.
#include "calvost/board/ABoardItem.h"
#include "common/CActorSprite.h"
#include "common/CFileMM.h"
#include "common/CSprite.h"
#include "common/DeleteAndClear.h"

class CFileMM;

template <int Kind, int Depth>
class ALineCrossing : public ABoardItem<CActorSprite> {
public:
    static constexpr int kDepth = Depth;

    // Shown at a layout position.
    ALineCrossing(CScene* scene, const CFixVector& position) : ABoardItem(scene, position, s_pPicture, 0)
    {
        nKind = Kind;
    }

    // The crossing picture, from the container's next chunk.
    static void LoadAssets(CFileMM* assets)
    {
        FreeAssets();
        s_pPicture = LoadSprite(assets, 1);
    }
    static void FreeAssets() { DeleteAndClear(s_pPicture); }
    static CSprite* GetPicture() { return s_pPicture; }

private:
    static inline CSprite* s_pPicture = nullptr;
};
