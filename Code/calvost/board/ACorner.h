#pragma once
// The piece at a node that draws the bend or junction its shown links
// form; cosmetic, it never collides.
#include "common/CActorAnim.h"

class CFileMM;

class ACorner : public CActorAnim {
public:
    // Frames of the corner strip by the node's shown links.
    enum Frame : int {
        kWestSouth = 0,
        kWestNorth = 1,
        kEastNorth = 2,
        kEastSouth = 3,
        kJunction = 4,  // three or four links
    };

    // Shows `frame` of the corner strip and stands still on it.
    ACorner(CScene* scene, CFixVector position, int frame, int row, int col);
    ~ACorner() override = default;

    // The corner file's one strip of asset entry 6.
    static void LoadAssets(CFileMM* assets);
    static void FreeAssets();

    int nRow;
    int nCol;
    int nFrame;
};
